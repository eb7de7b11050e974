#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Own arithmetic instead of the standard distributions, whose results differ
// between library versions: a recorded seed must replay the same everywhere.

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Draws from the top of the range would favour small results: draw again.
    uint64_t limit =
        std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
    uint64_t x;
    do x = engine_();
    while (x >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(x % span));
}

float Random::value() {
    constexpr uint64_t kSteps = (uint64_t{1} << 24) - 1;  // a float's precision
    return static_cast<float>(static_cast<double>(engine_() >> 40) / kSteps);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (!std::isfinite(minInclusive) || !std::isfinite(maxInclusive)) return minInclusive;
    double lo = minInclusive, hi = maxInclusive;
    double v = lo + (hi - lo) * static_cast<double>(value());
    // Rounding to float may step just past a limit.
    return std::clamp(static_cast<float>(v), std::min(minInclusive, maxInclusive),
                      std::max(minInclusive, maxInclusive));
}
