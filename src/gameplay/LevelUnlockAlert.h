#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

class GameObject;
class Preferences;

// On the level-complete panel. When the panel appears it shows the unlock alert
// if the alert's play button (LevelManager::play_unlocked_mode_level) would take
// the player from the level just completed to another set that the stored
// progress has opened and in which no level has been completed yet.
class LevelUnlockAlert : public Component {
  public:
    Ref<GameObject> level_unlock_alert_panel;
    Ref<Text> alert_text;  // names the set on offer

    void OnEnable() override;
    void References(RefVisitor& v) override;

    // The set play_unlocked_mode_level selects after level `level` of `set`,
    // when that is another set: a jungle set's level 11 leads to its snow set;
    // level 16 of deer hunting to dinosaur jungle, of dinosaur hunting to safari
    // jungle, of safari jungle to safari snow.
    static std::optional<int> SetAfter(int set, int level);
    // Whether the mode screen opens the set for this progress (by its own rules):
    // dinosaur jungle always, another mode's jungle once either set of the mode
    // before it is past level 14, a snow set once its jungle set is past level 9.
    static bool IsOpen(int set, const Preferences& progress);
    // The highest unlocked level of the set.
    static int Progress(int set, const Preferences& progress);
    // The set the alert offers once level `level` of `set` is completed, if any.
    static std::optional<int> Offer(int set, int level, const Preferences& progress);
};
