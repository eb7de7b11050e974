/*
 * Registers the drawing materials by name, writes the sky, sun and fog settings of a place, and
 * gives objects a mesh and a renderer. Materials and shapes meet only through the name: Dress
 * stores a string in the renderer, and DefineMaterials or Skin registers the material under that
 * string. The render settings are shared static state, so the last look that was set is the one in
 * effect.
 */
#include "scenes/Looks.h"

#include <cctype>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace Looks {

namespace {

// Starts from an opaque colour, alpha 1. Callers that need transparency, an outline or no lighting
// change the returned value before they define it.
Material Matt(float r, float g, float b, float shininess = 0.0f) {
    Material m;
    m.color = {r, g, b, 1.0f};
    m.shininess = shininess;
    return m;
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void DefineMaterials() {
    // Grounds: the showrooms' plain floor, jungle grass, packed snow.
    Materials::Define("ground", Matt(0.36f, 0.40f, 0.33f));
    Materials::Define("jungle_ground", Matt(0.23f, 0.40f, 0.15f));
    Materials::Define("snow_ground", Matt(0.80f, 0.85f, 0.92f, 0.15f));

    // Scenery.
    Materials::Define("bark", Matt(0.36f, 0.25f, 0.15f));
    Materials::Define("bark_snow", Matt(0.30f, 0.23f, 0.18f));
    Materials::Define("leaves", Matt(0.17f, 0.46f, 0.14f));
    Materials::Define("leaves_dark", Matt(0.10f, 0.33f, 0.11f));
    Materials::Define("bush", Matt(0.22f, 0.50f, 0.18f));
    Materials::Define("pine", Matt(0.11f, 0.30f, 0.20f));
    Materials::Define("pine_snow", Matt(0.93f, 0.96f, 1.0f, 0.2f));
    Materials::Define("rock", Matt(0.46f, 0.44f, 0.40f, 0.05f));
    Materials::Define("rock_mossy", Matt(0.34f, 0.40f, 0.30f));
    Materials::Define("rock_snow", Matt(0.68f, 0.72f, 0.79f, 0.1f));
    Material water = Matt(0.14f, 0.38f, 0.46f, 0.9f);
    // The w component is alpha: 0.85 lets a little of the bottom show through. It is set before
    // Define, as are the flags below.
    water.color.w = 0.85f;
    water.unlit = true;  // lit by the sky it mirrors, not the sun
    Materials::Define("water", water);
    Material ice = Matt(0.72f, 0.86f, 0.96f, 0.95f);
    ice.color.w = 0.9f;
    Materials::Define("ice", ice);

    // The aimed animal: a bright rim over a warm colour.
    Material outline = Matt(1.0f, 0.45f, 0.12f);
    outline.outline = true;
    Materials::Define("outline", outline);

    // The rifles of the shop's carousel, in its order, and their steel.
    const Material guns[] = {
        Matt(0.42f, 0.26f, 0.13f, 0.3f),  // walnut
        Matt(0.30f, 0.34f, 0.20f, 0.2f),  // olive
        Matt(0.12f, 0.12f, 0.13f, 0.5f),  // black
        Matt(0.36f, 0.40f, 0.27f, 0.1f),  // field green
        Matt(0.70f, 0.72f, 0.75f, 0.8f),  // silver
        Matt(0.78f, 0.60f, 0.28f, 0.9f),  // engraved gold
    };
    // The position in the array makes the name: walnut is "gun_0" and engraved gold "gun_5".
    // Inserting a rifle in the middle renames those after it, so the carousel's order must change
    // with it.
    for (size_t k = 0; k < std::size(guns); ++k)
        Materials::Define("gun_" + std::to_string(k), guns[k]);
    Materials::Define("gun_metal", Matt(0.16f, 0.16f, 0.18f, 0.7f));

    Materials::Define("gold", Matt(1.0f, 0.80f, 0.22f, 0.9f));
    Materials::Define("brass", Matt(0.82f, 0.62f, 0.26f, 0.8f));

    // Vehicles: the showroom's four and the safari jeep.
    Materials::Define("jeep_1", Matt(0.35f, 0.40f, 0.22f, 0.3f));
    Materials::Define("jeep_2", Matt(0.62f, 0.52f, 0.34f, 0.3f));
    Materials::Define("jeep_3", Matt(0.20f, 0.28f, 0.38f, 0.4f));
    Materials::Define("jeep_4", Matt(0.78f, 0.62f, 0.12f, 0.4f));
    // The same numbers as "jeep_1" under a separate name, so recolouring one leaves the other as
    // it is.
    Materials::Define("jeep_body", Matt(0.35f, 0.40f, 0.22f, 0.3f));
    Materials::Define("tyre", Matt(0.07f, 0.07f, 0.07f));
    Material glass = Matt(0.62f, 0.76f, 0.86f, 0.95f);
    glass.color.w = 0.45f;
    Materials::Define("glass", glass);
}

std::string Skin(const std::string& kind) {
    static const std::map<std::string, glm::vec3, std::less<>> kColours = {
        {"deer", {0.62f, 0.43f, 0.25f}},   {"stag", {0.46f, 0.31f, 0.18f}},
        {"raptor", {0.42f, 0.50f, 0.26f}}, {"t-rex", {0.31f, 0.38f, 0.28f}},
        {"rhino", {0.52f, 0.51f, 0.50f}},  {"lion", {0.80f, 0.62f, 0.32f}},
    };
    // The lower-case key serves both the colour lookup and the name, so "Raptor" and "raptor"
    // share one material. An unlisted kind such as "Bear" still gets its own name, "bear_skin",
    // with the fallback colour.
    const std::string key = Lower(kind);
    const std::string name = key + "_skin";
    auto it = kColours.find(key);
    const glm::vec3 c = it == kColours.end() ? glm::vec3(0.66f, 0.55f, 0.38f) : it->second;
    // Defined on every call, not just the first: the static map keeps colours only, while the
    // material table is reset with each build.
    Materials::Define(name, Matt(c.x, c.y, c.z, 0.1f));
    return name;
}

// Each of the three looks writes the same seven settings, so nothing of the previous place
// remains. A setting added to one has to be added to the others.
void SetJungleLook() {
    RenderSettings::skyTop = {0.30f, 0.52f, 0.74f};
    RenderSettings::skyHorizon = {0.68f, 0.80f, 0.66f};
    RenderSettings::sunDirection = {-0.35f, -0.85f, 0.4f};
    RenderSettings::sunColor = {1.0f, 0.95f, 0.82f};
    RenderSettings::ambient = {0.34f, 0.42f, 0.32f};
    RenderSettings::fogColor = {0.56f, 0.68f, 0.52f};  // a green haze between the trees
    RenderSettings::fogDensity = 0.007f;
}

void SetSnowLook() {
    RenderSettings::skyTop = {0.62f, 0.73f, 0.86f};
    RenderSettings::skyHorizon = {0.88f, 0.92f, 0.97f};
    RenderSettings::sunDirection = {-0.3f, -0.6f, 0.5f};  // a low winter sun
    RenderSettings::sunColor = {0.95f, 0.97f, 1.0f};
    RenderSettings::ambient = {0.52f, 0.57f, 0.64f};
    RenderSettings::fogColor = {0.86f, 0.90f, 0.96f};
    RenderSettings::fogDensity = 0.011f;
}

void SetShowroomLook() {
    RenderSettings::skyTop = {0.32f, 0.50f, 0.80f};
    RenderSettings::skyHorizon = {0.78f, 0.86f, 0.94f};
    RenderSettings::sunDirection = {-0.4f, -0.8f, 0.45f};
    RenderSettings::sunColor = {1.0f, 0.97f, 0.9f};
    RenderSettings::ambient = {0.40f, 0.42f, 0.45f};
    // Equal to skyHorizon above, which is what lets the distant floor blend into the sky; change
    // the two together.
    RenderSettings::fogColor = {0.78f, 0.86f, 0.94f};
    RenderSettings::fogDensity = 0.008f;  // enough to melt the floor's far edge into the sky
}

Renderer* Dress(GameObject* object, MeshShape shape, const glm::vec3& size,
                const std::string& material, const glm::vec3& center) {
    auto* mesh = object->AddComponent<Mesh>();
    mesh->shape = shape;
    mesh->size = size;
    // The offset goes to the mesh, so the object's own transform is not touched.
    mesh->center = center;
    auto* renderer = object->AddComponent<Renderer>();
    renderer->material = material;
    return renderer;
}

Renderer* Shape(const std::string& name, GameObject* parent, MeshShape shape, const glm::vec3& size,
                const std::string& material, const glm::vec3& at) {
    GameObject* o = GameObject::Create(name, parent);
    // Local to the parent, so the shape follows it. Dress is then called without a center, leaving
    // the mesh's offset at zero.
    o->transform.localPosition = at;
    return Dress(o, shape, size, material);
}

}  // namespace Looks
