/*
 * Answers questions about the current selection by reading ModeSelection::Current() on each call,
 * so nothing is cached here; safari (2) in snow (1), for example, gives set 5.
 */
#include "state/Selection.h"

#include "state/ModeSelection.h"

namespace Selection {

std::optional<int> SelectedSet() {
    const auto& s = ModeSelection::Current();
    return SetIndex(s.mode_index, s.index_envirnment);
}

bool IsLevelMode() {
    return SelectedSet().has_value();
}

bool IsFreeHunting() {
    return ModeSelection::Current().mode_index == kFreeHunting;
}

bool IsSnow() {
    return ModeSelection::Current().index_envirnment == kSnow;
}

std::optional<int> FreeVariant() {
    const int variant = ModeSelection::Current().free_mode_index;
    if (variant < 0 || variant >= kSets) return std::nullopt;
    return variant;
}

// Variants 4 and 5 halve to 2, safari. With an invalid variant both this and IsFreeOnFoot are
// false.
bool IsFreeSafari() {
    const auto variant = FreeVariant();
    return variant && ModeOf(*variant) == kSafari;
}

bool IsFreeOnFoot() {
    const auto variant = FreeVariant();
    return variant && ModeOf(*variant) != kSafari;
}

}  // namespace Selection
