#pragma once
#include <atomic>
#include <memory>

#include "platform/core/Component.h"

// Prepares the app-analytics service at start-up: its dependency check runs on
// a worker, which switches collection on when they are available. The outcome
// is logged here, on the main thread, so the debug log keeps a fixed order.
class AppAnalyticsStartup : public Component {
  public:
    void Awake() override;
    void Update() override;

  private:
    static constexpr int kPending = -1;
    // Shared with the worker, which may finish after this component is gone.
    std::shared_ptr<std::atomic<int>> status_ = std::make_shared<std::atomic<int>>(kPending);
    bool reported_ = false;
};
