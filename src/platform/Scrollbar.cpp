/*
 * Holds the handle's place along the bar and reports changes to its listeners.
 */
#include "platform/Scrollbar.h"

#include <algorithm>
#include <cmath>

// Compares after clamping: from 0, a set of -0.5 returns false and one of 0.5 returns true.
bool Scrollbar::Store(float v) {
    if (std::isnan(v)) return false;
    float before = value_;
    value_ = std::clamp(v, 0.0f, 1.0f);
    return value_ != before;
}

void Scrollbar::SetValue(float v) {
    if (Store(v)) RunActions(onValueChanged, value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    Store(v);
}

void Scrollbar::AddListener(std::function<void(float)> action) {
    if (action) onValueChanged.push_back(std::move(action));
}

void Scrollbar::RemoveAllListeners() {
    onValueChanged.clear();
}
