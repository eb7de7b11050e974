#include "world/jeep_positon_handler.h"

#include <string>

#include "platform/core/Debug.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/Selection.h"
#include "state/TableEntry.h"
#include "world/WaypointController.h"

bool jeep_positon_handler::SafariHunting() {
    return ModeSelection::Current().mode_index == Selection::kSafari || Selection::IsFreeSafari();
}

void jeep_positon_handler::OnEnable() {
    if (!SafariHunting()) return;
    const int level = GameManager::Instance().CurrentLevel;
    // A level without a start, or a start without its placement, leaves the
    // jeep standing where it is.
    const int* start = Entry(start_point, level, "jeep_positon_handler.start_point");
    if (!start) return;
    const int k = *start;
    Debug::Log(std::to_string(level - 1));
    Debug::Log("index waypoint" + std::to_string(k));
    WaypointController* drive = jeep ? jeep->GetComponent<WaypointController>() : nullptr;
    if (!drive) {
        Debug::Warn("jeep_positon_handler: the jeep has no WaypointController");
        return;
    }
    GameObject* placement =
        jeep_position && k >= 0 ? jeep_position->GetChild(static_cast<size_t>(k)) : nullptr;
    if (!placement) {
        Debug::Warn("jeep_positon_handler: jeep_position has no child " + std::to_string(k) + " (" +
                    std::to_string(jeep_position ? jeep_position->childCount() : 0) + " children)");
        return;
    }
    drive->targetWaypointIndex = k;
    // Shown again after the drive began: the drive takes the new start at once.
    if (drive->targetWaypoint) drive->UpdateTargetWaypoint();
    jeep->transform.SetPosition(placement->transform.Position());
    drive->SetEnabled(true);
}
