/*
 * Stores each kill as an entry and adds its score to the total.
 */
#include "platform/kits/ScoreBoard.h"

#include "platform/core/SaturatingMath.h"

void ScoreBoard::AddScore(int score, float distance, const std::string& suffix) {
    entries.push_back({score, distance, suffix});
    Score = SaturatingAdd(Score, score);
}
