#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/render/Mesh.h"

class GameObject;
class Renderer;

// What the scenes look like: the named materials every scene draws with, the
// sky and fog of each place, visible shapes, and the gameplay scene's scenery.
namespace Looks {

// Every material a scene names (the world resets the table with each build, so
// a builder calls this first). Animal skins come with their bodies.
void DefineMaterials();

// The skin material of a kind of animal ("Raptor": "raptor_skin"), defined on
// the way; a kind without a colour of its own is drawn sandy brown.
std::string Skin(const std::string& kind);

// The sky, sun and fog of each place.
void SetJungleLook();
void SetSnowLook();
void SetShowroomLook();

// A visible object: its mesh and a renderer of that material, placed in parent.
Renderer* Shape(const std::string& name, GameObject* parent, MeshShape shape, const glm::vec3& size,
                const std::string& material, const glm::vec3& at = {});
// A mesh and a renderer on an object that exists.
Renderer* Dress(GameObject* object, MeshShape shape, const glm::vec3& size,
                const std::string& material, const glm::vec3& center = {});

}  // namespace Looks
