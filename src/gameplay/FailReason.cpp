/*
 * Works out the reason for a loss from the level's state at the moment the panel is enabled, so no
 * cause has to be stored beforehand.
 */
#include "gameplay/FailReason.h"

#include "gameplay/DamageManager.h"
#include "gameplay/LevelManager.h"
#include "platform/core/GameObject.h"

FailReason::Cause FailReason::Find() {
    const LevelManager* level = LevelManager::Instance();
    // The order of the tests settles ties: with health at 0 and the timer at 0, the answer is
    // Killed.
    if (!level) return Cause::GaveUp;
    // The health the bites lower stands on the player's root (the jeep in safari).
    if (GameObject* player = level->PlayerMain.Get())
        if (auto* health = player->root()->GetComponent<DamageManager>(); health && health->hp <= 0)
            return Cause::Killed;
    // In an untimed level a LevelTime of 0 means nothing and falls through to GaveUp.
    if (level->isTimerEnabled && level->LevelTime <= 0) return Cause::TimeUp;
    return Cause::GaveUp;
}

std::string FailReason::Say(Cause cause) {
    switch (cause) {
        case Cause::TimeUp:
            return "Time is up";
        case Cause::Killed:
            return "You were killed";
        case Cause::GaveUp:
            return "You gave up";
    }
    return "";
}

void FailReason::OnEnable() {
    if (fail_reason) fail_reason->text = Say(Find());
}
