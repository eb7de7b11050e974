/*
 * Assembles the jeep from its content: the fixed parts first, then a pivot and a hub for each
 * wheel, which are handed to the WheelSpin component that moves them.
 */
#include "scenes/VehicleModels.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"
#include "world/WheelSpin.h"

using namespace SceneKit;

namespace VehicleModels {

Renderer* BuildPart(GameObject* parent, const ModelContent::Part& part, const std::string& own) {
    // Both kPaint and kLook resolve to the caller's material; any other name is used as it stands.
    const bool mine = part.material == ModelContent::kPaint || part.material == ModelContent::kLook;
    Renderer* r =
        Looks::Shape(part.name, parent, part.shape, part.size, mine ? own : part.material, part.at);
    r->transform().localRotation = Transform::Euler(part.turn);
    return r;
}

Renderer* BuildJeep(GameObject* vehicle, const ModelContent& models, const std::string& paint) {
    const ModelContent::Vehicle& jeep = models.jeep;
    Renderer* windscreen = nullptr;
    for (const ModelContent::Part& part : jeep.parts) {
        Renderer* r = BuildPart(vehicle, part, paint);
        // Stays null when no part has this name; if several do, the last one is returned.
        if (part.name == "windscreen") windscreen = r;
    }

    // Each wheel: a pivot that steers, a hub that rolls, and on it the tyre
    // with a cross on its hub cap, so the roll is seen.
    auto* spin = vehicle->AddComponent<WheelSpin>();
    spin->radius = jeep.wheelDiameter / 2;
    spin->mostSteer = jeep.mostSteer;
    // Starting both ends at the first wheel keeps the range right when all z values have the same
    // sign. It needs at least one wheel.
    float front = jeep.wheels.front().at.z, back = front;
    const float d = jeep.wheelDiameter, w = jeep.wheelWidth;
    const glm::quat axle = Transform::Euler({0, 0, 90});  // cylinders stand along y
    int n = 0;
    for (const ModelContent::Wheel& at : jeep.wheels) {
        front = std::max(front, at.at.z);
        back = std::min(back, at.at.z);
        GameObject* pivot = Node("wheel_" + std::to_string(++n), vehicle);
        pivot->transform.localPosition = at.at;
        GameObject* hub = Node("spin", pivot);
        Looks::Shape("tyre", hub, MeshShape::Cylinder, {d, w, d}, "tyre")
            ->transform()
            .localRotation = axle;
        // The widths are stepped so that nothing is buried: the cap stands out 0.03 w beyond the
        // tyre on each side, and the spokes, at 1.12 w, another 0.03 w beyond the cap.
        Looks::Shape("hub", hub, MeshShape::Cylinder, {d * 0.55f, w * 1.06f, d * 0.55f}, "hub")
            ->transform()
            .localRotation = axle;
        Looks::Shape("spoke", hub, MeshShape::Box, {w * 1.12f, d * 0.5f, d * 0.1f}, "tyre");
        Looks::Shape("spoke_2", hub, MeshShape::Box, {w * 1.12f, d * 0.1f, d * 0.5f}, "tyre");
        spin->wheels.push_back({pivot, hub, at.steers});
    }
    // Axles at z 1.3 and -1.3 give 2.6; wheels all at one z would give 0, so 0.5 is the floor.
    spin->wheelBase = std::max(front - back, 0.5f);
    return windscreen;
}

}  // namespace VehicleModels
