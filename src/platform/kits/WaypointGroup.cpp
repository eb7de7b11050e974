/*
 * Rebuilds a group's waypoint list from its object's children.
 */
#include "platform/kits/WaypointGroup.h"

void WaypointGroup::Fill() {
    wayPoints.clear();
    for (const auto& child : gameObject()->children()) wayPoints.emplace_back(child.get());
}
