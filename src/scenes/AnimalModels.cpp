/*
 * Reads the animals' models from looks.json, builds them as trees of joint objects with drawn
 * parts, and hands the joints to the components that use them. Load checks the file, Of keeps the
 * result for the process, Build makes the objects under a root, and Rig copies joints and rest
 * poses into an AnimalGait or an AnimalFall. Rig has to follow Build before anything moves the
 * joints, because it takes their pose at that moment as the rest pose.
 */
#include "scenes/AnimalModels.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/PrintableText.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "scenes/ContentReader.h"
#include "scenes/LevelContent.h"
#include "scenes/Looks.h"
#include "world/AnimalFall.h"

namespace AnimalModels {

namespace {

using json = nlohmann::json;

// Leg joints come in pairs, left (as given) and right (mirrored).
const std::set<std::string> kPaired = {"hind", "hind_knee", "fore", "fore_knee"};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

glm::vec3 Vec3(const ContentReader& r, const json& v, const std::string& entry, float min,
               float max) {
    const json& a = r.ArrayOf(v, entry, 3, "x, y and z");
    return {r.Float(a[0], entry + "[0]", min, max), r.Float(a[1], entry + "[1]", min, max),
            r.Float(a[2], entry + "[2]", min, max)};
}

float Optional(const ContentReader& r, const json& o, const std::string& entry, const char* key,
               float fallback, float min, float max) {
    // The range applies only to a value that is given; the fallback is returned as it stands.
    return o.contains(key) ? r.Float(o[key], entry + "." + key, min, max) : fallback;
}

MeshShape ShapeOf(const ContentReader& r, const json& v, const std::string& entry) {
    static const std::map<std::string, MeshShape> kShapes = {{"box", MeshShape::Box},
                                                             {"sphere", MeshShape::Sphere},
                                                             {"capsule", MeshShape::Capsule},
                                                             {"cylinder", MeshShape::Cylinder},
                                                             {"cone", MeshShape::Cone}};
    const std::string name = r.String(v, entry);
    auto it = kShapes.find(name);
    if (it == kShapes.end()) r.Fail(entry, "must be one of box, sphere, capsule, cylinder, cone");
    return it->second;
}

// Starts from the struct's own initial values and uses them as fallbacks, so a key left out keeps
// its default.
AnimalGait::Gait GaitOf(const ContentReader& r, const json& g, const std::string& e) {
    AnimalGait::Gait gait;
    if (!g.is_object()) r.Fail(e, "must be an object");
    if (g.contains("biped")) gait.biped = r.Bool(g["biped"], e + ".biped");
    if (g.contains("bounds")) gait.bounds = r.Bool(g["bounds"], e + ".bounds");
    gait.walkStride = Optional(r, g, e, "walk_stride", gait.walkStride, 0.1f, 20);
    gait.runStride = Optional(r, g, e, "run_stride", gait.runStride, 0.1f, 20);
    gait.runSpeed = Optional(r, g, e, "run_speed", gait.runSpeed, 0.1f, 50);
    gait.knee = Optional(r, g, e, "knee", gait.knee, 0, 120);
    gait.bob = Optional(r, g, e, "bob", gait.bob, 0, 1);
    gait.breath = Optional(r, g, e, "breath", gait.breath, 0, 30);
    gait.tailSwing = Optional(r, g, e, "tail_swing", gait.tailSwing, 0, 90);
    gait.attackNod = Optional(r, g, e, "attack_nod", gait.attackNod, 0, 90);
    gait.lying = Optional(r, g, e, "lying", gait.lying, 0, 10);
    return gait;
}

// The order of reading matters: colours come before the parts that name them, the gait before the
// joints because biped decides which legs are needed, and the joints before the parts and hits
// placed on them.
Model ModelOf(const ContentReader& r, const json& m, const std::string& e) {
    Model model;
    const json& colours = r.Member(m, e, "colours");
    if (!colours.is_object() || colours.empty())
        r.Fail(e + ".colours", "must be an object of named colours");
    for (auto& [name, value] : colours.items())
        model.colours[name] = Vec3(r, value, e + ".colours." + name, 0, 1);
    model.gait = GaitOf(r, r.Member(m, e, "gait"), e + ".gait");

    // joints holds the names as the model gives them, full the names Build gives the objects: hind
    // is in joints once and in full as hind_l and hind_r, while body is the same in both.
    std::set<std::string> joints, full;
    const json& js = r.Array(r.Member(m, e, "joints"), e + ".joints", 1);
    for (size_t i = 0; i < js.size(); ++i) {
        const std::string je = e + ".joints[" + std::to_string(i) + "]";
        JointPlan j;
        j.name = r.String(r.Member(js[i], je, "name"), je + ".name");
        if (js[i].contains("on")) j.on = r.String(js[i]["on"], je + ".on");
        j.at = Vec3(r, r.Member(js[i], je, "at"), je + ".at", -50, 50);
        // A single joint given twice would leave two objects under one name, which Build takes for
        // a left and right pair.
        if (!joints.insert(j.name).second) r.Fail(je + ".name", "names a joint given before");
        if (!j.on.empty() && !joints.count(j.on))
            r.Fail(je + ".on", "must name a joint given before it");
        // Build makes a single joint in one pass, side 0, so on a leg it would hang from the left
        // one only.
        if (kPaired.count(j.on) && !kPaired.count(j.name))
            r.Fail(je + ".on", "a joint on a leg must be a leg joint too");
        if (kPaired.count(j.name)) {
            full.insert(j.name + "_l");
            full.insert(j.name + "_r");
        } else {
            full.insert(j.name);
        }
        model.joints.push_back(j);
    }
    // Rig looks these up by name. A biped may leave out the forelegs, whose places in the rig then
    // stay empty.
    std::vector<std::string> needed = {"body", "neck", "head", "tail", "hind", "hind_knee"};
    if (!model.gait.biped) {
        needed.push_back("fore");
        needed.push_back("fore_knee");
    }
    for (const std::string& n : needed)
        if (!joints.count(n)) r.Fail(e + ".joints", "has no joint named " + n);

    const json& ps = r.Array(r.Member(m, e, "parts"), e + ".parts", 1);
    int skins = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        const std::string pe = e + ".parts[" + std::to_string(i) + "]";
        const json& p = ps[i];
        PartPlan part;
        part.on = r.String(r.Member(p, pe, "on"), pe + ".on");
        if (!joints.count(part.on)) r.Fail(pe + ".on", "names no joint of the model");
        part.shape = ShapeOf(r, r.Member(p, pe, "shape"), pe + ".shape");
        part.at = Vec3(r, r.Member(p, pe, "at"), pe + ".at", -50, 50);
        part.size = Vec3(r, r.Member(p, pe, "size"), pe + ".size", 0.001f, 50);
        if (p.contains("turn")) part.turn = Vec3(r, p["turn"], pe + ".turn", -360, 360);
        part.colour = r.String(r.Member(p, pe, "colour"), pe + ".colour");
        if (!model.colours.count(part.colour))
            r.Fail(pe + ".colour", "names no colour of the model");
        if (p.contains("mirror")) part.mirror = r.Bool(p["mirror"], pe + ".mirror");
        if (p.contains("skin")) part.skin = r.Bool(p["skin"], pe + ".skin");
        // Built has room for one skin object, and a part that is mirrored or on a leg is built
        // twice.
        if (part.skin && (part.mirror || kPaired.count(part.on)))
            r.Fail(pe + ".skin", "the skin part must be a single part, not mirrored nor on a leg");
        skins += part.skin;
        model.parts.push_back(part);
    }
    if (skins != 1) r.Fail(e + ".parts", "must have exactly one part with \"skin\": true");

    const json& hits = r.Member(m, e, "hits");
    if (!hits.is_object()) r.Fail(e + ".hits", "must be an object");
    // Catches extra or misspelt names, which the loop after it, going by HitNames, would pass over
    // in silence.
    for (auto& [name, value] : hits.items())
        if (std::find(HitNames().begin(), HitNames().end(), name) == HitNames().end())
            r.Fail(e + ".hits." + EscapedPiece(name),
                   "is not a hit part (Body, Head, Heart, Leg_1 to Leg_4)");
    for (const std::string& name : HitNames()) {
        const std::string he = e + ".hits." + name;
        const json& h = r.Member(hits, e + ".hits", name);
        HitPlan hit;
        hit.on = r.String(r.Member(h, he, "on"), he + ".on");
        // A hit sits on one built object, so it needs the sided name: hind_l is accepted, hind is
        // not. Parts do the opposite and name hind for both sides.
        if (!full.count(hit.on))
            r.Fail(he + ".on", "names no joint of the model (a leg's as hind_l, fore_knee_r)");
        hit.at = Vec3(r, r.Member(h, he, "at"), he + ".at", -50, 50);
        hit.size = Vec3(r, r.Member(h, he, "size"), he + ".size", 0.01f, 50);
        model.hits[name] = hit;
    }
    return model;
}

glm::vec3 Mirrored(glm::vec3 v) {
    return {-v.x, v.y, v.z};
}
// A turn seen in the mirror: the same pitch, yaw and roll the other way.
glm::vec3 MirroredTurn(glm::vec3 t) {
    // The mirror flips x, so a turn about x is kept and one about y or z is reversed: {10, 20, 30}
    // gives {10, -20, -30}.
    return {t.x, -t.y, -t.z};
}

std::string Material(const std::string& kind, const Model& model, const std::string& colour,
                     bool skin) {
    // For kind Raptor a part in the colour belly gets raptor_belly, and the skin part gets
    // raptor_skin whatever its colour.
    const std::string name = Lower(kind) + "_" + (skin ? "skin" : colour);
    const glm::vec3 c = model.colours.at(colour);
    ::Material m;
    m.color = {c.x, c.y, c.z, 1.0f};
    m.shininess = 0.08f;
    Materials::Define(name, m);
    return name;
}

}  // namespace

std::map<std::string, Model> Load(const std::filesystem::path& file) {
    const ContentReader r(file);
    const json& animals = r.Member(r.Root(), "", "animals");
    if (!animals.is_object() || animals.empty()) r.Fail("animals", "must be an object of species");
    std::map<std::string, Model> out;
    for (auto& [kind, value] : animals.items())
        out[kind] = ModelOf(r, value, "animals." + EscapedPiece(kind));
    return out;
}

const Model& Of(const std::string& kind) {
    // One read a process and folder: every animal of a level is built from it.
    static std::map<std::string, std::map<std::string, Model>> cache;
    const std::filesystem::path file = AssetPath("looks.json");
    auto it = cache.find(file.string());
    // Load runs before emplace, so if it throws nothing is cached and the next call reads the file
    // again. Entries are never erased and a std::map does not move them, so the returned reference
    // stays valid.
    if (it == cache.end()) it = cache.emplace(file.string(), Load(file)).first;
    auto found = it->second.find(kind);
    if (found == it->second.end())
        throw ContentError(EscapedText(file.string()) + ": animals: has no model for " +
                           EscapedPiece(kind));
    return found->second;
}

void CheckKinds(const std::vector<std::string>& kinds) {
    // Called for its exception alone: a kind without a model is reported here, before any
    // building.
    for (const std::string& kind : kinds) Of(kind);
}

// Expects a model that ModelOf has checked, as it looks up joints and colours without testing for
// them. A parent's objects must be in byPlan before its children ask for them, so the order of the
// joints counts.
Built Build(GameObject* root, const std::string& kind, const Model& model) {
    Built built;
    std::map<std::string, std::vector<GameObject*>> byPlan;  // a pair under one name
    for (const JointPlan& j : model.joints) {
        const bool paired = kPaired.count(j.name) > 0;
        for (int side = 0; side < (paired ? 2 : 1); ++side) {
            GameObject* parent = root;
            if (!j.on.empty()) {
                const auto& on = byPlan[j.on];
                // The index is capped at the parent's last object. With hind on body, both sides
                // get the one body; with hind_knee on hind, side 1 gets on[1], so the right knee
                // hangs on the right leg.
                parent = on[std::min<size_t>(static_cast<size_t>(side), on.size() - 1)];
            }
            const std::string name = paired ? j.name + (side == 0 ? "_l" : "_r") : j.name;
            GameObject* o = GameObject::Create(name, parent);
            o->transform.localPosition = side == 0 ? j.at : Mirrored(j.at);
            byPlan[j.name].push_back(o);
            built.joints[name] = o;
        }
    }
    for (const PartPlan& p : model.parts) {
        const std::string material = Material(kind, model, p.colour, p.skin);
        const auto& on = byPlan[p.on];
        const bool paired = on.size() > 1;
        // A part on a leg joint is made once on each leg, with or without mirror. A mirrored part
        // on a single joint is made twice on that joint, for example at x 0.2 and -0.2.
        const int copies = paired || p.mirror ? 2 : 1;
        for (int side = 0; side < copies; ++side) {
            GameObject* parent = on[paired ? static_cast<size_t>(side) : 0];
            const bool flip = side == 1;
            GameObject* o = GameObject::Create(p.skin ? "mesh" : p.colour, parent);
            o->transform.localPosition = flip ? Mirrored(p.at) : p.at;
            o->transform.localRotation = Transform::Euler(flip ? MirroredTurn(p.turn) : p.turn);
            Looks::Dress(o, p.shape, p.size, material);
            if (p.skin) built.skin = o;
        }
    }
    return built;
}

namespace {

AnimalGait::Joint JointOf(const Built& built, const std::string& name) {
    AnimalGait::Joint j;
    auto it = built.joints.find(name);
    // A missing joint gives an empty Joint and no error, which lets a biped without forelegs
    // through.
    if (it == built.joints.end()) return j;
    j.object = it->second;
    j.restPosition = it->second->transform.localPosition.Get();
    j.restRotation = it->second->transform.localRotation.Get();
    return j;
}

// Serves both rigs, which need only arrays named upper and lower. The two name lists must keep the
// same leg order, since one index picks a leg's upper and lower joint.
template <class T>
void Legs(T& rig, const Built& built) {
    const char* uppers[AnimalGait::kLegs] = {"hind_l", "fore_l", "hind_r", "fore_r"};
    const char* lowers[AnimalGait::kLegs] = {"hind_knee_l", "fore_knee_l", "hind_knee_r",
                                             "fore_knee_r"};
    for (int leg = 0; leg < AnimalGait::kLegs; ++leg) {
        rig.upper[leg] = JointOf(built, uppers[leg]);
        rig.lower[leg] = JointOf(built, lowers[leg]);
    }
}

}  // namespace

void Rig(AnimalGait& gait, const Built& built, const Model& model) {
    gait.gait = model.gait;
    gait.body = JointOf(built, "body");
    gait.neck = JointOf(built, "neck");
    gait.head = JointOf(built, "head");
    gait.tail = JointOf(built, "tail");
    Legs(gait, built);
    for (int leg = 0; leg < AnimalGait::kLegs; ++leg) {
        // Hip to the ground it stands on, in the animal's space.
        if (GameObject* hip = gait.upper[leg].object.Get()) {
            float height = 0;
            // Adds the local heights from the hip up to and including the body, stopping at the
            // body's parent so that the animal's own position does not count. With the body at y
            // 0.9 and the hip at -0.1 the length is 0.8. gait.body must be set before this.
            for (GameObject* o = hip; o && o != gait.body.object.Get()->parent(); o = o->parent())
                height += o->transform.localPosition.Get().y;
            // The minimum keeps the length above zero even if the heights add up to nothing or
            // less.
            gait.legLength[leg] = std::max(height, 0.05f);
        }
    }
    if (built.skin) {
        gait.skin = built.skin->GetComponent<Renderer>();
        gait.skinMaterial = gait.skin->material;
    }
    // Parts are direct children of joints, so one level is enough. Child joints turn up here too
    // and drop out because Build gives them no renderer. The list is appended to, so a second Rig
    // of the same gait would add the parts again.
    for (const auto& [name, joint] : built.joints)
        for (const auto& child : joint->children())
            if (child.get() != built.skin)
                if (auto* r = child->GetComponent<Renderer>()) gait.parts.emplace_back(r);
}

// Fills in only the body, the legs and the lying value; a fall gets no neck, head or tail from
// here.
void Rig(AnimalFall& fall, const Built& built, const Model& model) {
    fall.body = JointOf(built, "body");
    Legs(fall, built);
    fall.lying = model.gait.lying;
}

}  // namespace AnimalModels
