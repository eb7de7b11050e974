#pragma once
#include <functional>
#include <vector>

#include "platform/ui/Widget.h"

// A value between minValue and maxValue picked by dragging a handle.
class Slider : public Widget {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;  // gates the pointer only; code may always set the value
    std::vector<std::function<void(float)>> onValueChanged;

    // Always within the current limits, even if they changed after the last set.
    float value() const;
    // Clamps (and rounds for whole numbers); runs the actions only on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    // 0 at minValue, 1 at maxValue: where the window draws the handle.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void AddListener(std::function<void(float)> action);
    void RemoveAllListeners();

  private:
    float Constrain(float v) const;
    bool Store(float v);  // whether the value changed

    float value_ = 0.0f;
};
