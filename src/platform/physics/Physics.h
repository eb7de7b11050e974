#pragma once
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "platform/core/StaticState.h"

class Collider;
class GameObject;
class Transform;

// What a ray hit. Valid for the frame it was cast in.
struct RaycastHit {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // of the collider's object
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit, facing the ray
    float distance = 0.0f;   // from the origin

    GameObject* gameObject() const;  // the collider's object
    GameObject* RootObject() const;  // its topmost ancestor
};

// Ray casts and the once-a-frame simulation over every collider in the world.
// Ray casts see the world as the last Simulate left it: colliders moved since
// are found at their new place from the next frame on, while colliders that
// come or go are seen at once.
class Physics {
  public:
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static inline glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // The nearest collider on a layer of layerMask within maxDistance; triggers
    // only with hitTriggers. A ray starting inside a collider does not hit it.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        int layerMask, RaycastHit& hit, bool hitTriggers = false);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        bool hitTriggers = false);
    // Every collider on the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              bool hitTriggers = false);

    // The frame loop's one call, before Start and Update: copies every collider's
    // placement in, steps rigid bodies by scaledDelta and writes them back, then
    // calls OnTriggerEnter for trigger overlaps that began (only when time moves).
    static void Simulate(double scaledDelta);

    // Empties the collision world.
    static void Reset();

  private:
    static inline StaticReset reset_{[] { Reset(); }};
};
