#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// One level's record (scene data).
struct Level_Data {
    Ref<GameObject> LevelObject;  // scenery and animals, shown when the level is activated
    Ref<GameObject> SpawnPoint;   // the player's start placement
    int Objective = 0;            // objective kills needed
    bool isTimeBased = false;
    float LevelTime = 0;  // seconds, the countdown's start value
    std::string Instruction;
};
