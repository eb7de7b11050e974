/*
 * On activation, finds the current waypoint's index in the group and replaces the waypoint with
 * its neighbour. countBackwards carries the direction from one activation to the next.
 */
#include "world/waypoint_follow.h"

#include <algorithm>
#include <string>

#include "platform/core/Debug.h"

void waypoint_follow::OnEnable() {
    // Stays -1 when the current waypoint is unset or not in the group, which leads to waypoint 0
    // in either direction.
    int number = -1;
    if (WaypointGroup* group = waypointGroup.Get()) {
        const auto& points = group->wayPoints;
        for (size_t i = 0; i < points.size(); ++i)
            if (curWayPoint && points[i] == curWayPoint) {
                number = static_cast<int>(i);
                break;
            }
    }
    curWayPoint = PickNextWaypoint(curWayPoint.Get(), number);
}

GameObject* waypoint_follow::PickNextWaypoint(GameObject*, int curWaypointNumber) {
    Debug::Log("peign");
    const int n = waypointGroup ? static_cast<int>(waypointGroup->wayPoints.size()) : 0;
    const int i = curWaypointNumber;
    int next = 0;
    if (!countBackwards) {
        // With 4 waypoints, number 3 turns round and gives 2.
        if (i >= n - 1) {
            countBackwards = true;
            next = i - 1;
        } else {
            next = i + 1;
        }
    } else if (i == 0) {
        countBackwards = false;
        next = 1;
    } else {
        next = i - 1;
    }
    // Must come before the clamp, whose upper bound would otherwise be -1, below its lower one.
    if (n == 0) {
        Debug::Warn("waypoint_follow: its waypoint group has no waypoints");
        return nullptr;
    }
    // A route of one waypoint, or a number from outside the route, stays on it.
    next = std::clamp(next, 0, n - 1);
    return waypointGroup->wayPoints[static_cast<size_t>(next)].Get();
}
