#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// The shooter kit's score board: a running score from kills.
class ScoreBoard : public Component {
  public:
    struct Entry {
        int score;
        float distance;
        std::string suffix;
    };
    int Score = 0;
    std::vector<Entry> entries;  // the latest kills, oldest first
    // Older kills go in bulk beyond this many, so a long free hunt does not grow.
    static constexpr size_t kKept = 100;

    // A kill worth score, made from distance, with the hit's suffix.
    void AddScore(int score, float distance, const std::string& suffix);
};
