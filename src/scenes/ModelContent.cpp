/*
 * Turns the model file into a checked ModelContent and hands its materials to the renderer. Load
 * reads the materials first, because ReadParts checks the material of each jeep and rifle part
 * against the set of names gathered there. Values go through ContentReader together with their
 * path in the file, such as "jeep.parts[2].size[0]", so a complaint can name the exact entry.
 * DefineMaterials is a step of its own: content loaded once can be defined again after each build
 * of the world.
 */
#include "scenes/ModelContent.h"

#include <array>
#include <set>
#include <string_view>
#include <utility>

#include "platform/core/PrintableText.h"
#include "scenes/ContentReader.h"
#include "scenes/ShopContent.h"

using nlohmann::json;

namespace {

constexpr float kLargest = 50.0f;  // metres: a part's size or place

// The words a part's "shape" may use. A new shape needs a row here, a higher array count and its
// word in the message of ReadParts, which spells the list out by hand.
constexpr std::array<std::pair<std::string_view, MeshShape>, 5> kShapes{{
    {"box", MeshShape::Box},
    {"sphere", MeshShape::Sphere},
    {"capsule", MeshShape::Capsule},
    {"cylinder", MeshShape::Cylinder},
    {"cone", MeshShape::Cone},
}};

// Builds the path of a list's element for messages, counting from 0: "jeep.parts" and 2 give
// "jeep.parts[2]".
std::string Entry(const std::string& list, size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// Holds all three components to the same range. ArrayOf is asked for exactly three elements first,
// which the fixed indexes below rely on.
glm::vec3 Vec3(const ContentReader& r, const json& value, const std::string& e, float min,
               float max) {
    const json& v = r.ArrayOf(value, e, 3, "x, y and z");
    return {r.Float(v[0], e + "[0]", min, max), r.Float(v[1], e + "[1]", min, max),
            r.Float(v[2], e + "[2]", min, max)};
}

// Colour and shininess are fetched through Member as required keys. Alpha and unlit are looked up
// with contains(), so a file without them keeps the defaults of Material.
Material ReadMaterial(const ContentReader& r, const json& m, const std::string& e) {
    Material out;
    const json& c = r.ArrayOf(r.Member(m, e, "colour"), e + ".colour", 3, "red, green and blue");
    // Fills red, green and blue only; the fourth component stays at its default unless "alpha" is
    // given.
    for (int i = 0; i < 3; ++i)
        out.color[i] = r.Float(c[static_cast<size_t>(i)], e + ".colour[" + std::to_string(i) + "]",
                               0.0f, 1.0f);
    out.shininess = r.Float(r.Member(m, e, "shininess"), e + ".shininess", 0.0f, 1.0f);
    // The lower bound of 0.05 keeps a material from being wholly transparent.
    if (m.contains("alpha")) out.color.w = r.Float(m["alpha"], e + ".alpha", 0.05f, 1.0f);
    if (m.contains("unlit")) out.unlit = r.Bool(m["unlit"], e + ".unlit");
    return out;
}

// Parts of one model; a material must be one of the file's or the model's own.
std::vector<ModelContent::Part> ReadParts(const ContentReader& r, const json& list,
                                          const std::string& e,
                                          const std::set<std::string>& materials, const char* own) {
    std::vector<ModelContent::Part> parts;
    // Local to one call, so names are unique within a model, while the jeep and the rifle may each
    // have a part of the same name.
    std::set<std::string> names;
    const json& value = r.Array(list, e, 1);
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string pe = Entry(e, i);
        const json& p = value[i];
        ModelContent::Part part;
        part.name = r.String(r.Member(p, pe, "name"), pe + ".name");
        if (part.name.empty() || part.name.find('/') != std::string::npos)
            r.Fail(pe + ".name", "must be a name without '/'");
        // insert() reports false in second when the name is already in the set, so one call both
        // tests and records it.
        if (!names.insert(part.name).second)
            r.Fail(pe + ".name", "\"" + EscapedPiece(part.name) + "\" is used twice");
        const std::string shape = r.String(r.Member(p, pe, "shape"), pe + ".shape");
        bool known = false;
        for (const auto& [word, s] : kShapes)
            if (shape == word) {
                part.shape = s;
                known = true;
            }
        if (!known)
            r.Fail(pe + ".shape", "\"" + EscapedPiece(shape) +
                                      "\" is none of box, sphere, capsule, cylinder, cone");
        // At least a millimetre along each axis, so no part is flat or mirrored by a zero or
        // negative size. The place below may be negative.
        part.size = Vec3(r, r.Member(p, pe, "size"), pe + ".size", 0.001f, kLargest);
        part.at = Vec3(r, r.Member(p, pe, "at"), pe + ".at", -kLargest, kLargest);
        // Optional: without it the part keeps the zero rotation of its default.
        if (p.contains("turn")) part.turn = Vec3(r, p["turn"], pe + ".turn", -360.0f, 360.0f);
        part.material = r.String(r.Member(p, pe, "material"), pe + ".material");
        // own is "paint" for the jeep and "look" for the rifle. It is accepted without being in
        // the set, since Load bars the file from defining either name. The comparison is by
        // content, as one side is a std::string.
        if (part.material != own && !materials.count(part.material))
            r.Fail(pe + ".material", "\"" + EscapedPiece(part.material) + "\" is neither \"" + own +
                                         "\" nor one of the file's materials");
        parts.push_back(std::move(part));
    }
    return parts;
}

bool HasPart(const std::vector<ModelContent::Part>& parts, const std::string& name) {
    for (const auto& p : parts)
        if (p.name == name) return true;
    return false;
}

}  // namespace

ModelContent ModelContent::Load(const std::filesystem::path& file) {
    const ContentReader r(file);
    const json& root = r.Root();
    ModelContent c;

    std::set<std::string> names;
    const json& materials = r.Array(r.Member(root, "", "materials"), "materials", 1);
    for (size_t i = 0; i < materials.size(); ++i) {
        const std::string e = Entry("materials", i);
        NamedMaterial m;
        m.name = r.String(r.Member(materials[i], e, "name"), e + ".name");
        // Both words are reserved: in a part's "material" they stand for the model's own colour,
        // so a material of that name could not be told apart from it.
        if (m.name.empty() || m.name == kPaint || m.name == kLook)
            r.Fail(e + ".name", "must be a name other than \"paint\" and \"look\"");
        if (!names.insert(m.name).second)
            r.Fail(e + ".name", "\"" + EscapedPiece(m.name) + "\" is used twice");
        m.material = ReadMaterial(r, materials[i], e);
        c.materials.push_back(std::move(m));
    }
    // What the scenes paint with: the safari's jeep, the wheels, and a look for
    // every gun of the shop, in its order.
    std::vector<std::string> needed{"jeep_body", "tyre", "hub", "glass"};
    // Gives "gun_0" up to kGuns - 1, so raising kGuns makes the file need another material.
    for (size_t k = 0; k < ShopContent::kGuns; ++k) needed.push_back("gun_" + std::to_string(k));
    for (const std::string& n : needed)
        if (!names.count(n)) r.Fail("materials", "has no \"" + n + "\"");

    const json& jeep = r.Member(root, "", "jeep");
    c.jeep.parts = ReadParts(r, r.Member(jeep, "jeep", "parts"), "jeep.parts", names, kPaint);
    // The scene dresses it for the place it drives through.
    if (!HasPart(c.jeep.parts, "windscreen")) r.Fail("jeep.parts", "has no \"windscreen\"");
    const json& wheels = r.Member(jeep, "jeep", "wheels");
    c.jeep.wheelDiameter =
        r.Float(r.Member(wheels, "jeep.wheels", "diameter"), "jeep.wheels.diameter", 0.1f, 5.0f);
    c.jeep.wheelWidth =
        r.Float(r.Member(wheels, "jeep.wheels", "width"), "jeep.wheels.width", 0.05f, 2.0f);
    c.jeep.mostSteer = r.Float(r.Member(wheels, "jeep.wheels", "most_steer"),
                               "jeep.wheels.most_steer", 0.0f, 60.0f);
    const json& at = r.Array(r.Member(wheels, "jeep.wheels", "at"), "jeep.wheels.at", 1);
    for (size_t i = 0; i < at.size(); ++i) {
        // The list and the place inside each wheel are both called "at", so a bad z of the first
        // wheel is reported as "jeep.wheels.at[0].at[2]".
        const std::string e = Entry("jeep.wheels.at", i);
        Wheel w;
        w.at = Vec3(r, r.Member(at[i], e, "at"), e + ".at", -kLargest, kLargest);
        w.steers = r.Bool(r.Member(at[i], e, "steers"), e + ".steers");
        c.jeep.wheels.push_back(w);
    }

    const json& rifle = r.Member(root, "", "rifle");
    c.rifle.parts = ReadParts(r, r.Member(rifle, "rifle", "parts"), "rifle.parts", names, kLook);
    // The game dresses the gun's own object and its first part in the look.
    if (c.rifle.parts.front().name != "body" || c.rifle.parts.front().material != kLook)
        r.Fail("rifle.parts[0]", "must be the \"body\", in the \"look\"");
    // The size test must come first: it stops the evaluation before parts[1] is touched in a rifle
    // with a single part.
    if (c.rifle.parts.size() < 2 || c.rifle.parts[1].material != kLook)
        r.Fail("rifle.parts[1]", "must be in the \"look\": the game dresses it with the body");
    c.rifle.shopScale =
        r.Float(r.Member(rifle, "rifle", "shop_scale"), "rifle.shop_scale", 0.1f, 10.0f);
    return c;
}

void ModelContent::DefineMaterials() const {
    for (const NamedMaterial& m : materials) Materials::Define(m.name, m.material);
}
