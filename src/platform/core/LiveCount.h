#pragma once
#include <atomic>

// How many of a kind are alive right now, for soak runs that look for growth.
// A member of the counted class: copies count, and it takes no room.
template <class T>
class LiveCount {
  public:
    LiveCount() { count_.fetch_add(1, std::memory_order_relaxed); }
    LiveCount(const LiveCount&) : LiveCount() {}
    LiveCount& operator=(const LiveCount&) { return *this; }
    ~LiveCount() { count_.fetch_sub(1, std::memory_order_relaxed); }

    static long Live() { return count_.load(std::memory_order_relaxed); }

  private:
    static inline std::atomic<long> count_{0};
};
