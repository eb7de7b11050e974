/*
 * Decides what a hit counts against and what a death leads to. HitRoot climbs from the struck
 * collider to the object that carries health, and Wound lowers that health directly. Dead then
 * takes one of two paths: an animal leaves a body and passes through AfterDead to the score and
 * the level flow, while the player goes to the HUD's level_fail.
 */
#include "gameplay/DamageManager.h"

#include "gameplay/Gameplay_Manager.h"
#include "gameplay/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SaturatingMath.h"
#include "platform/kits/ScoreBoard.h"
#include "state/Selection.h"

void DamageManager::Dead() {
    if (!IsPlayer) {
        SpawnDeadBody();
        GameObject* animal = gameObject();
        // The delay keeps this component alive while AfterDead below still reads its score fields.
        GameObject::Destroy(animal, 1.0f);
        // Hidden, it gets no more frames: the death runs once.
        animal->SetActive(false);
        AfterDead(deadsuffix);
        return;
    }
    // The player's health component keeps running after the loss; one failure is enough.
    if (failed_) return;
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance)) {
        // Set only once a HUD has taken the failure, so a death without one is tried again at the
        // next call.
        failed_ = true;
        hud->level_fail();
    }
}

void DamageManager::AfterDead(const std::string& suffix) {
    if (auto* board = GameObject::FindObjectOfType<ScoreBoard>())
        board->AddScore(GiveScore, distancedamage, suffix);
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    // An uncounted animal only brings the background music back; without a HUD the kill counts as
    // an objective.
    if (hud && hud->uncounted_animal) {
        if (LevelManager* level = LevelManager::Instance())
            if (auto& music = level->SFX_Elements.Background_SFX) music->SetActive(true);
    } else if (LevelManager* level = LevelManager::Instance()) {
        level->TestObjectiveCompleteBtnClick();
    }
    if (Selection::IsFreeHunting()) onFreeHuntingDeath.Emit();
}

void DamageManager::Wound(int amount) {
    hp = SaturatingSub(hp, amount);
}

GameObject* DamageManager::HitRoot(const RaycastHit& hit) {
    return HitRoot(hit.gameObject());
}

GameObject* DamageManager::HitRoot(GameObject* hitObject) {
    if (!hitObject) return nullptr;
    for (GameObject* o = hitObject; o; o = o->parent())
        if (o->GetComponent<DamageManager>()) return o;
    // This root may carry no health, so callers must check for a DamageManager themselves.
    return hitObject->root();
}
