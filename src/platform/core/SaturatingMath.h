#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// Whole-number sums that stop at the int limits instead of wrapping round
// (coins, health, score).
inline int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline int SaturatingSub(int a, int b) {
    const int64_t difference = static_cast<int64_t>(a) - b;
    return static_cast<int>(std::clamp<int64_t>(difference, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}
