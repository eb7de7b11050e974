#pragma once
#include <optional>

// What the mode screen's selection means, named once: the hunting modes, the
// environments, the six level sets and free hunting. The selection itself is
// ModeSelection's, read through ModeSelection::Current(): unlike the gameplay
// scene's class-wide references it is meant to outlive its screen.
namespace Selection {

// mode_index
inline constexpr int kDeer = 0;
inline constexpr int kDinosaur = 1;
inline constexpr int kSafari = 2;
inline constexpr int kFreeHunting = 3;
// index_envirnment
inline constexpr int kJungle = 0;
inline constexpr int kSnow = 1;

// The six level sets, in the order every per-set table of the game keeps:
// deer, dinosaur, safari, each jungle then snow. free_mode_index numbers free
// hunting's variants the same way.
inline constexpr int kSets = 6;

// The set of a level mode in an environment; none in free hunting or for a
// mode the game does not know. Every environment but snow is the jungle.
constexpr std::optional<int> SetIndex(int mode_index, int index_envirnment) {
    if (mode_index < kDeer || mode_index > kSafari) return std::nullopt;
    return mode_index * 2 + (index_envirnment == kSnow ? 1 : 0);
}
constexpr int ModeOf(int set) {
    return set / 2;
}
constexpr int EnvironmentOf(int set) {
    return set % 2;
}

// The current selection. Free hunting is told two ways, which the mode screen
// keeps in step: mode_index 3 (IsFreeHunting) and the flag free_mode. Each
// rule of the game tests the one it was written with.
std::optional<int> SelectedSet();  // the set of mode_index and index_envirnment
bool IsLevelMode();                // one of the three modes with level tables
bool IsFreeHunting();              // mode_index is free hunting
bool IsSnow();                     // index_envirnment is snow
// free_mode_index as a set, when it names one (whatever free_mode says).
std::optional<int> FreeVariant();
bool IsFreeSafari();  // free_mode_index 4 or 5: hunting from the vehicle
bool IsFreeOnFoot();  // free_mode_index 0 to 3

}  // namespace Selection
