#pragma once
#include <functional>
#include <vector>

#include "platform/ui/Widget.h"

// A widget holding one value in [0, 1] with change actions (scroll bars and
// scroll views).
class UnitValue : public Widget {
  public:
    std::vector<std::function<void(float)>> onValueChanged;

    void AddListener(std::function<void(float)> action);
    void RemoveAllListeners() { onValueChanged.clear(); }

  protected:
    float unitValue() const { return value_; }
    // Clamped to [0, 1] (NaN ignored); the actions run only on a change.
    void SetUnitValue(float v, bool notify);

  private:
    float value_ = 0.0f;
};
