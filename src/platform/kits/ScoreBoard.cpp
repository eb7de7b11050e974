#include "platform/kits/ScoreBoard.h"

void ScoreBoard::AddScore(int, float, const std::string&) {}
