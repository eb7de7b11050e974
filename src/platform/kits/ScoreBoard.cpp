/*
 * Adds kills to a saturating total and lists recent ones; at 100 entries the oldest 50 go first,
 * leaving 51.
 */
#include "platform/kits/ScoreBoard.h"

#include "platform/core/SaturatingMath.h"

void ScoreBoard::AddScore(int score, float distance, const std::string& suffix) {
    if (entries.size() >= kKept)
        entries.erase(entries.begin(), entries.begin() + static_cast<long>(kKept / 2));
    entries.push_back({score, distance, suffix});
    Score = SaturatingAdd(Score, score);
}
