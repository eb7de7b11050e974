#pragma once
#include <memory>
#include <mutex>
#include <utility>

// An ad object that one thread stores while another reads it (the rewarded
// interstitial's load completion runs on the SDK's thread): the pointer behind a
// lock, handed out as a copy, so the object stays alive while the reader uses it.
template <typename T>
class AdHandle {
  public:
    std::shared_ptr<T> Get() const {
        std::lock_guard lock(mutex_);
        return ad_;
    }
    // Stores ad; returns what was held before.
    std::shared_ptr<T> Exchange(std::shared_ptr<T> ad) {
        std::lock_guard lock(mutex_);
        std::swap(ad_, ad);
        return ad;
    }
    explicit operator bool() const { return Get() != nullptr; }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> ad_;
};
