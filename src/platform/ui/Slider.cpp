#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

float Slider::Constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float clamped = std::clamp(v, lo, hi);
    if (!wholeNumbers) return clamped;
    float whole = std::round(clamped);
    // Limits need not be whole themselves: keep to the nearest whole number inside.
    if (whole > hi) whole = std::floor(hi);
    if (whole < lo) whole = std::ceil(lo);
    return whole >= lo && whole <= hi ? whole : clamped;  // no whole number in range
}

float Slider::value() const {
    return Constrain(value_);
}

bool Slider::Store(float v) {
    if (std::isnan(v)) return false;  // a bad input keeps the handle where it was
    float before = value();
    value_ = Constrain(v);
    return value_ != before;
}

void Slider::SetValue(float v) {
    if (Store(v)) RunActions(onValueChanged, value_);
}

void Slider::SetValueWithoutNotify(float v) {
    Store(v);
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    if (span == 0.0f) return 0.0f;
    return std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::AddListener(std::function<void(float)> action) {
    if (action) onValueChanged.push_back(std::move(action));
}

void Slider::RemoveAllListeners() {
    onValueChanged.clear();
}
