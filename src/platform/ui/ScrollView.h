#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/UnitValue.h"

// A horizontal strip of content (content is wider than the view) scrolled sideways:
// 0 shows its left end, 1 its right end.
class ScrollView : public UnitValue {
  public:
    Ref<GameObject> content;

    float horizontalNormalizedPosition() const { return unitValue(); }
    // Clamped to [0, 1]; runs the actions only on a change.
    void SetHorizontalNormalizedPosition(float v) { SetUnitValue(v, true); }
    void SetHorizontalNormalizedPositionWithoutNotify(float v) { SetUnitValue(v, false); }

    void References(RefVisitor& v) override { v(content); }
};
