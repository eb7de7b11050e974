#pragma once
#include "platform/ui/UnitValue.h"

// A bar whose handle covers `size` of its length and sits at `value` along it.
class Scrollbar : public UnitValue {
  public:
    float size = 0.2f;  // fraction of the track the handle covers
    bool interactable = true;

    float value() const { return unitValue(); }
    // Clamped to [0, 1]; runs the actions only on a change.
    void SetValue(float v) { SetUnitValue(v, true); }
    void SetValueWithoutNotify(float v) { SetUnitValue(v, false); }
};
