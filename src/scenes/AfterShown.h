#pragma once
#include <functional>

#include "platform/core/Component.h"

// Scene glue: runs an action a while (real time) after its object is shown,
// e.g. a loading overlay that moves on once its bar would be full.
class AfterShown : public Component {
  public:
    double seconds = 1.0;
    std::function<void()> action;

    void OnEnable() override { StartCoroutine(Run()); }

  private:
    Sequence Run() {
        co_await WaitForSecondsRealtime(seconds);
        if (action) action();
    }
};
