/*
 * Puts the collider and the drawn box on one node from a single size, so the visible ground
 * matches the solid one.
 */
#include "scenes/Ground.h"

#include <glm/vec3.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"

GameObject* MakeGround(float side, const std::string& material) {
    GameObject* ground = SceneKit::Node("Ground");
    // The box is 1 high, so its centre at -0.5 brings the top to -0.5 + 0.5 = 0.
    ground->transform.localPosition = {0, -0.5f, 0};
    const glm::vec3 size{side, 1, side};
    ground->AddComponent<BoxCollider>()->size = size;
    Looks::Dress(ground, MeshShape::Box, size, material);
    return ground;
}
