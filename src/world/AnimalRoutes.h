#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/kits/WaypointGroup.h"

// A level's routes for its animals. The animals are copies of templates shared
// by every level, so what belongs to this level (a patrol's waypoints, a
// refuge to flee to) is handed to each copy as it is put on its mark: this
// goes after the level's spawner on the same object. Entry i is for the animal
// put on marks[i]; an empty route or refuge leaves the animal as it is.
class AnimalRoutes : public Component {
  public:
    std::vector<Ref<GameObject>> marks;
    std::vector<Ref<WaypointGroup>> routes;
    std::vector<Ref<GameObject>> refuges;
    // A set's first level: its animals stand on their marks (still keeping
    // watch, and prey still running from a player too near), so a new player
    // first aims at a still animal.
    bool stillAtMarks = false;

    void OnEnable() override;
    void References(RefVisitor& v) override;

  private:
    void Hand(GameObject& animal, size_t i);
};
