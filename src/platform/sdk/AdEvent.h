#pragma once
#include <functional>
#include <mutex>
#include <vector>

// One event of an ad object. Handlers are attached from the main thread and
// run on the SDK's thread; attaching the same handler twice runs it twice.
template <typename... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    AdEvent& operator+=(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
        return *this;
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    // Runs the handlers attached when the raise starts, in attachment order.
    void Invoke(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& h : copy) h(args...);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};
