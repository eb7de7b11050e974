#pragma once
#include <functional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Widget.h"

// A horizontal strip of content (content is wider than the view) scrolled sideways:
// 0 shows its left end, 1 its right end.
class ScrollView : public Widget {
  public:
    Ref<GameObject> content;
    std::vector<std::function<void(float)>> onValueChanged;

    float horizontalNormalizedPosition() const { return position_; }
    // Clamped to [0, 1]; runs the actions only on a change.
    void SetHorizontalNormalizedPosition(float v);
    void SetHorizontalNormalizedPositionWithoutNotify(float v);

    void AddListener(std::function<void(float)> action);
    void RemoveAllListeners();

    void References(RefVisitor& v) override { v(content); }

  private:
    bool Store(float v);

    float position_ = 0.0f;
};
