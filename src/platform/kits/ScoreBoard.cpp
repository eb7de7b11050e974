#include "platform/kits/ScoreBoard.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void ScoreBoard::AddScore(int score, float distance, const std::string& suffix) {
    entries.push_back({score, distance, suffix});
    const int64_t total = static_cast<int64_t>(Score) + score;
    Score = static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
}
