/*
 * Matches each spawned animal to a mark by position, then hands it the route and refuge of the
 * same index. The animals are the children of this object's first child, so they must already be
 * on their marks when OnEnable runs.
 */
#include "world/AnimalRoutes.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/kits/NpcAI.h"
#include "world/Move_towards.h"

namespace {
constexpr float kOnMark = 0.01f;  // a copy just put on its mark stands this near it
}

void AnimalRoutes::OnEnable() {
    GameObject* animals = gameObject()->GetChild(0);
    if (!animals) return;  // the spawner has said so
    if (routes.size() > marks.size() || refuges.size() > marks.size())
        Debug::Warn("AnimalRoutes: " + gameObject()->Path() +
                    " has more routes or refuges than marks; the extra ones are not used");
    for (const auto& child : animals->children()) {
        const glm::vec3 at = child->transform.Position();
        for (size_t i = 0; i < marks.size(); ++i) {
            // Empty marks are skipped, and the lowest matching index wins; an animal near no mark
            // keeps its own settings.
            if (!marks[i] || glm::length(marks[i]->transform.Position() - at) > kOnMark) continue;
            Hand(*child, i);
            break;
        }
    }
}

void AnimalRoutes::Hand(GameObject& animal, size_t i) {
    // Both lists may be shorter than marks; a missing entry counts as empty.
    WaypointGroup* route = i < routes.size() ? routes[i].Get() : nullptr;
    GameObject* refuge = i < refuges.size() ? refuges[i].Get() : nullptr;
    if (auto* ai = animal.GetComponent<NpcAI>()) {
        if (stillAtMarks) {
            ai->wanderRadius = 0;
            ai->wayPointGroup = nullptr;
        } else if (route) {
            ai->wayPointGroup = route;
        }
        // Handed over even with stillAtMarks, so a standing animal still has its refuge.
        if (refuge) ai->new_point = refuge;
    }
    if (stillAtMarks) return;  // a loop without waypoints stands
    if (auto* walk = animal.GetComponent<Move_towards>(); walk && route) {
        // Fill has to come before wayPoints is read for the target.
        route->Fill();
        walk->target = route->wayPoints;
    }
}

void AnimalRoutes::References(RefVisitor& v) {
    v(marks);
    v(routes);
    v(refuges);
}
