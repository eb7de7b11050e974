#pragma once
#include "platform/core/Component.h"

// Hides its own object a while (real time) after it is shown.
class off_auto : public Component {
  public:
    float time_ = 0;

    void OnEnable() override { StartCoroutine(HideLater()); }

  private:
    Sequence HideLater();
};
