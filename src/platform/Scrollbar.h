#pragma once
#include <functional>
#include <vector>

#include "platform/Widget.h"

// A bar whose handle covers `size` of its length and sits at `value` along it.
class Scrollbar : public Widget {
  public:
    float size = 0.2f;  // fraction of the track the handle covers
    bool interactable = true;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    // Clamped to [0, 1]; runs the actions only on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void AddListener(std::function<void(float)> action);
    void RemoveAllListeners();

  private:
    bool Store(float v);

    float value_ = 0.0f;
};
