#pragma once
#include <cstdint>
#include <random>

#include "platform/core/StaticState.h"

// The game's one source of chance: the same seed gives the same game. Main thread.
class Random {
  public:
    static void InitState(int seed) {
        engine_.seed(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
    }
    // [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive]; the limits may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1], both ends included

  private:
    static constexpr uint64_t kDefaultSeed = 0;
    static inline std::mt19937_64 engine_{kDefaultSeed};
    static inline StaticReset reset_{[] { engine_.seed(kDefaultSeed); }};
};
