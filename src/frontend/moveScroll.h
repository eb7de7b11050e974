#pragma once
#include "platform/core/Component.h"
#include "platform/ui/ScrollView.h"

// The level list's opening animation: scrolls to the end of the list and back
// to the highest unlocked level, then shows the automatic play button.
class moveScroll : public Component {
  public:
    Ref<ScrollView> my_scrol;
    float factor = 0.1f;  // normalised scroll distance per level
    float value = 0.0f;   // the last target position
    int level_index = 1;  // highest unlocked level of the current set

    // Each scroll's length, and the wait after it that lets it settle.
    static constexpr float kScrollSeconds = 2.0f;
    static constexpr float kSettleSeconds = 2.2f;

    void OnEnable() override;
    void References(RefVisitor& v) override { v(my_scrol); }

  private:
    Sequence Scroll();
};
