#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widget.h"

// The minimap kit's map: a round top view of the ground around `view`, turned
// so that the view's forward is up, with a dot for each landmark (a tree) and
// an icon for every shown MinimapItem. What it shows is worked out here, so a
// test reads it; the window paints it in the widget's rectangle.
class Minimap : public Widget {
  public:
    Ref<GameObject> view;    // the centre and the heading: the player's head
    float range = 80.0f;     // metres from the centre to the rim
    Ref<Renderer> ground;    // the map is the colour of its material
    std::string groundName;  // else the renderer of this object, found once it shows
    // Groups whose active children are dots, while the group itself shows.
    struct Landmarks {
        Ref<GameObject> group;
        glm::vec4 color{0.1f, 0.3f, 0.1f, 1.0f};
    };
    std::vector<Landmarks> landmarks;

    // A point of the map: x to the right of the view, y ahead, the rim at 1.
    struct Mark {
        glm::vec2 at{0.0f};
        bool onRim = false;  // farther than the range: held at the rim, its way
        GameObject* object = nullptr;
    };
    struct Dot {
        glm::vec2 at{0.0f};
        glm::vec4 color{1.0f};
    };
    struct Picture {
        bool shown = false;  // false without a view
        glm::vec4 ground{0.3f, 0.4f, 0.25f, 1.0f};
        glm::vec2 north{0.0f, 1.0f};  // the way of world +z on the map
        std::vector<Mark> icons;      // one per shown item
        std::vector<Dot> dots;        // landmarks inside the rim only
    };
    Picture Draw();
    // Where a world point lands on the map (unclamped), for the view's place
    // and heading.
    glm::vec2 OnMap(const glm::vec3& world) const;

    void References(RefVisitor& v) override;
};
