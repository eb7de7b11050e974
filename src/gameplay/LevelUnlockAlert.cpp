/*
 * Decides, when the component is enabled, whether finishing the current level should bring up an
 * offer to play another set. OnEnable takes the selected set and the level manager's Current and
 * hands them to Offer, which chains SetAfter, IsOpen and Progress; an empty optional at any step
 * ends the attempt with the panel untouched. Current and the selection must therefore still
 * describe the completed level when this runs. The decision functions are static and keep no
 * state, working from their arguments and the stored preferences.
 */
#include "gameplay/LevelUnlockAlert.h"

#include <array>
#include <string>

#include "gameplay/LevelManager.h"
#include "platform/core/GameObject.h"
#include "state/ModeSelection.h"
#include "state/Preferences.h"
#include "state/Selection.h"

namespace {

// The level numbers play_unlocked_mode_level answers to.
constexpr int kToSnow = 11;
constexpr int kToNextMode = 16;

// In set order.
constexpr std::array<const char*, Selection::kSets> kSetTitles = {
    "Deer hunting in the jungle",   "Deer hunting in the snow", "Dinosaur hunting in the jungle",
    "Dinosaur hunting in the snow", "Safari in the jungle",     "Safari in the snow"};

// Dereferences without a check, so pass only mode and environment pairs that form a set; constexpr
// lets the results serve as case labels.
constexpr int Set(int mode, int environment) {
    return *Selection::SetIndex(mode, environment);
}

}  // namespace

std::optional<int> LevelUnlockAlert::SetAfter(int set, int level) {
    if (set < 0 || set >= Selection::kSets) return std::nullopt;
    const int mode = Selection::ModeOf(set);
    const bool jungle = Selection::EnvironmentOf(set) == Selection::kJungle;
    // Deer snow at level 11 fails the jungle test, matches nothing below and yields no set.
    if (level == kToSnow && jungle) return Set(mode, Selection::kSnow);
    if (level == kToNextMode) {
        if (mode == Selection::kDeer) return Set(Selection::kDinosaur, Selection::kJungle);
        if (mode == Selection::kDinosaur) return Set(Selection::kSafari, Selection::kJungle);
        // Only safari is left here; its snow set is the last, so level 16 there falls through to
        // nullopt.
        if (jungle) return Set(Selection::kSafari, Selection::kSnow);
    }
    return std::nullopt;
}

int LevelUnlockAlert::Progress(int set, const Preferences& p) {
    return p.LevelOfSet(set);
}

bool LevelUnlockAlert::IsOpen(int set, const Preferences& p) {
    using namespace Selection;
    // The mode screen's own unlock rows: modes deer, safari, free hunting; snow
    // dinosaur, deer, safari.
    const auto& modes = ModeSelection::ModeUnlocks();
    // These rows start with dinosaur, unlike the set order, so a set index cannot be used to look
    // them up.
    const auto& snow = ModeSelection::SnowUnlocks();
    switch (set) {
        case Set(kDinosaur, kJungle):
            return true;
        case Set(kDeer, kJungle):
            return modes[0].open(p);
        case Set(kSafari, kJungle):
            return modes[1].open(p);
        case Set(kDinosaur, kSnow):
            return snow[0].open(p);
        case Set(kDeer, kSnow):
            return snow[1].open(p);
        case Set(kSafari, kSnow):
            return snow[2].open(p);
        default:
            return false;
    }
}

std::optional<int> LevelUnlockAlert::Offer(int set, int level, const Preferences& p) {
    const auto next = SetAfter(set, level);
    if (!next || !IsOpen(*next, p)) return std::nullopt;
    // A stored value of 1 means only the first level is unlocked; 2 already suppresses the offer.
    if (Progress(*next, p) > 1) return std::nullopt;  // begun already: nothing new to offer
    return next;
}

void LevelUnlockAlert::OnEnable() {
    const auto set = Selection::SelectedSet();
    const LevelManager* flow = LevelManager::Instance();
    if (!set || !flow) return;  // free hunting completes no level
    const auto offer = Offer(*set, flow->Current, Preferences::Instance());
    if (!offer) return;
    // The text is optional: without it the panel still opens, with its wording unchanged.
    if (alert_text)
        alert_text->text = std::string(kSetTitles[static_cast<size_t>(*offer)]) +
                           " is open. Play its first level?";
    if (level_unlock_alert_panel) level_unlock_alert_panel->SetActive(true);
}

void LevelUnlockAlert::References(RefVisitor& v) {
    v(level_unlock_alert_panel);
    v(alert_text);
}
