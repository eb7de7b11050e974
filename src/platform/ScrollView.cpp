/*
 * Keeps the scroll position within [0, 1] and runs the change actions when a notifying set moves
 * it.
 */
#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>

// Clamping would not catch a NaN, so it is refused first. Setting 1.4 at position 1 returns false.
bool ScrollView::Store(float v) {
    if (std::isnan(v)) return false;
    float before = position_;
    position_ = std::clamp(v, 0.0f, 1.0f);
    return position_ != before;
}

void ScrollView::SetHorizontalNormalizedPosition(float v) {
    if (Store(v)) RunActions(onValueChanged, position_);
}

void ScrollView::SetHorizontalNormalizedPositionWithoutNotify(float v) {
    Store(v);
}

void ScrollView::AddListener(std::function<void(float)> action) {
    if (action) onValueChanged.push_back(std::move(action));
}

void ScrollView::RemoveAllListeners() {
    onValueChanged.clear();
}
