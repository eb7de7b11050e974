/*
 * Stores the shared scroll value; setting 1.4 over a stored 1 clamps to 1, so no action runs.
 */
#include "platform/ui/UnitValue.h"

#include <algorithm>
#include <cmath>

void UnitValue::AddListener(std::function<void(float)> action) {
    if (action) onValueChanged.push_back(std::move(action));
}

void UnitValue::SetUnitValue(float v, bool notify) {
    if (std::isnan(v)) return;
    float before = value_;
    value_ = std::clamp(v, 0.0f, 1.0f);
    if (notify && value_ != before) RunActions(onValueChanged, value_);
}
