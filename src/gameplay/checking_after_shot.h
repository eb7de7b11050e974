#pragma once
#include "platform/core/Component.h"

// On after-shot objects: waits two real seconds when shown, and nothing more.
class checking_after_shot : public Component {
  public:
    void OnEnable() override { StartCoroutine(Wait()); }

  private:
    static Sequence Wait() { co_await WaitForSecondsRealtime(2); }
};
