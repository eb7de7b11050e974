#pragma once
#include <functional>

// Class-wide state registers how to return to its process-start value, so that
// tests (and nothing else) can start from a clean process.
class StaticState {
  public:
    static void Register(std::function<void()> reset);
    static void ResetAll();
};

// Declare one of these next to static members: `inline static StaticReset reset_{[] { ... }};`
struct StaticReset {
    explicit StaticReset(std::function<void()> reset) { StaticState::Register(std::move(reset)); }
};
