/*
 * Works out the minimap's contents as plain data, in map units where the rim lies at distance 1.
 * Draw turns the ground colour, the north direction, the item icons and the landmark dots into a
 * Picture, placing the points through OnMap. OnMap depends on Heading, which gives a usable
 * direction even when the view looks straight up or down.
 */
#include "platform/kits/Minimap.h"

#include <cmath>

#include "platform/kits/DamageManagerBase.h"
#include "platform/kits/MinimapItem.h"
#include "platform/render/Material.h"

namespace {

// The view's heading on the ground: its forward flattened; straight up or
// down, its up vector leans the way it faces.
glm::vec2 Heading(const Transform& t) {
    glm::vec3 f = t.Forward();
    glm::vec2 h{f.x, f.z};
    if (glm::dot(h, h) < 1e-8f) {
        const glm::vec3 up = t.Rotation() * glm::vec3(0, 1, 0);
        h = glm::vec2(up.x, up.z) * (f.y > 0 ? -1.0f : 1.0f);
    }
    const float len = glm::length(h);
    // A heading with no usable length falls back to world +z, so OnMap never divides by zero here.
    return len > 1e-6f && std::isfinite(len) ? h / len : glm::vec2(0, 1);
}

bool Finite(const glm::vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

glm::vec2 Minimap::OnMap(const glm::vec3& world) const {
    GameObject* v = view.Get();
    if (!v) return {};
    const glm::vec3 centre = v->transform.Position();
    const glm::vec2 ahead = Heading(v->transform);
    // The heading turned a quarter clockwise seen from above. Facing +z at the origin with range
    // 80, a point at x = 40 lands at (0.5, 0).
    const glm::vec2 right{ahead.y, -ahead.x};
    const glm::vec2 d{world.x - centre.x, world.z - centre.z};
    const float r = range > 0 ? range : 1.0f;
    return {glm::dot(d, right) / r, glm::dot(d, ahead) / r};
}

Minimap::Picture Minimap::Draw() {
    Picture p;
    GameObject* v = view.Get();
    if (!v) return p;
    p.shown = true;
    if (!ground && !groundName.empty())
        if (GameObject* o = GameObject::Find(groundName)) ground = o->GetComponent<Renderer>();
    if (Renderer* g = ground.Get()) p.ground = Materials::Find(g->DrawnMaterial()).color;
    p.ground.w = 1.0f;
    const glm::vec2 origin = OnMap(v->transform.Position());
    // Subtracting the centre leaves a pure direction of length 1 / range, hence the normalize
    // below.
    const glm::vec2 north = OnMap(v->transform.Position() + glm::vec3(0, 0, 1)) - origin;
    if (glm::length(north) > 0) p.north = glm::normalize(north);

    for (MinimapItem* item : MinimapItem::Shown()) {
        GameObject* o = item->gameObject();
        if (!o || !o->activeInHierarchy()) continue;
        // A body whose death is under way has no icon, whatever removed it.
        if (auto* health = o->GetComponent<DamageManagerBase>(); health && health->hp < 1) continue;
        Mark m;
        m.at = OnMap(o->transform.Position());
        m.object = o;
        // Tested before the rim clamp, because normalizing a non-finite point would give no
        // direction.
        if (!Finite(m.at)) continue;
        if (glm::length(m.at) > 1.0f) {
            m.at = glm::normalize(m.at);
            m.onRim = true;
        }
        p.icons.push_back(m);
    }
    for (const Landmarks& l : landmarks) {
        GameObject* group = l.group.Get();
        if (!group || !group->activeInHierarchy()) continue;
        for (const auto& child : group->children()) {
            if (!child->activeSelf()) continue;
            const glm::vec2 at = OnMap(child->transform.Position());
            // Compares squares to spare a root. Dots from 0.92 outwards are dropped, not held at
            // the rim as icons are.
            if (Finite(at) && glm::dot(at, at) < 0.92f * 0.92f) p.dots.push_back({at, l.color});
        }
    }
    return p;
}

void Minimap::References(RefVisitor& v) {
    v(view);
    v(ground);
    for (Landmarks& l : landmarks) v(l.group);
}
