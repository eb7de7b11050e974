#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "scenes/ContentError.h"

// How the jeep and the rifle are put together (assets/models.json): their
// parts as primitive shapes, the wheels, and the colours they are painted in.
struct ModelContent {
    // One primitive of a model, in the model's own space (metres; the jeep's
    // front and the rifle's muzzle along +z).
    struct Part {
        std::string name;
        MeshShape shape = MeshShape::Box;
        glm::vec3 size{1.0f};
        glm::vec3 at{0.0f};
        glm::vec3 turn{0.0f};  // Euler degrees
        std::string material;  // a material below, or the model's own colour
    };
    struct NamedMaterial {
        std::string name;
        Material material;
    };
    struct Wheel {
        glm::vec3 at{0.0f};
        bool steers = false;
    };
    struct Vehicle {
        std::vector<Part> parts;  // "windscreen" among them
        float wheelDiameter = 0.8f, wheelWidth = 0.3f;
        float mostSteer = 25.0f;  // degrees
        std::vector<Wheel> wheels;
    };
    struct Rifle {
        std::vector<Part> parts;  // "body" first: the gun's own object
        float shopScale = 1.0f;
    };

    // A part drawn in the vehicle's colour (its material is named after the
    // vehicle) or in the gun's look ("gun_" + k, chosen in the shop).
    static constexpr const char* kPaint = "paint";
    static constexpr const char* kLook = "look";

    std::vector<NamedMaterial> materials;
    Vehicle jeep;
    Rifle rifle;

    // Reads and checks the file; throws ContentError.
    static ModelContent Load(const std::filesystem::path& file);
    // Defines every material of the file (after the scene's own, which the
    // world resets with each build).
    void DefineMaterials() const;
};
