/*
 * Stages the introduction to a level. Enabling it hides the listed objects, activates the showcase
 * animal and starts a timed reveal of the instructions; disabling it shows the listed objects
 * again. The level comes from GameManager and the set from Selection, so both must be chosen
 * before this is enabled.
 */
#include "gameplay/CutScene_Manager.h"

#include <string>

#include "gameplay/LevelManager.h"
#include "platform/core/Debug.h"
#include "state/GameManager.h"
#include "state/Selection.h"
#include "state/TableEntry.h"

namespace {

void ShowAll(const std::vector<Ref<GameObject>>& objects, bool shown) {
    for (auto& o : objects)
        if (o) o->SetActive(shown);
}

}  // namespace

void CutScene_Manager::OnEnable() {
    ShowAll(things_to_off, false);
    int level = GameManager::Instance().CurrentLevel;
    Debug::Log(std::to_string(level));
    ShowAnimal(level);
    StartCoroutine(ShowInstructions());
}

void CutScene_Manager::OnDisable() {
    // No earlier state is kept: every listed object ends up shown, whatever it was before
    // OnEnable.
    ShowAll(things_to_off, true);
}

void CutScene_Manager::ShowAnimal(int level) {
    const auto set = Selection::SelectedSet();
    if (!set) return;  // free hunting has no showcase animal
    const char* name = kSetNames[static_cast<size_t>(*set)];
    // The set number indexes both kSetNames and Sets(), so the two must stay in the same order.
    // For example, level 3 of the first set reads deer_jungle[2], and the number found there picks
    // the animal.
    const int32_t* entry =
        Entry(*Sets()[static_cast<size_t>(*set)], level, std::string("CutScene_Manager: ") + name);
    if (!entry) return;
    const int32_t animal = *entry;
    // The sign is tested before the cast, since -1 as a size_t would be a huge number. A bad table
    // value costs only the showcase animal; OnEnable still goes on to the instructions.
    if (animal < 0 || static_cast<size_t>(animal) >= animals.size()) {
        Debug::Warn("CutScene_Manager: animals index " + std::to_string(animal) + " (from " + name +
                    "[" + std::to_string(level - 1) + "]) is out of range (" +
                    std::to_string(animals.size()) + " entries)");
        return;
    }
    if (animals[animal]) animals[animal]->SetActive(true);
}

Sequence CutScene_Manager::ShowInstructions() {
    // Real time: the instruction panel may still hold game time at 0.
    co_await WaitForSecondsRealtime(1);
    if (instructions) instructions->SetActive(true);
}

void CutScene_Manager::start_game() {
    LevelManager* flow = LevelManager::Instance();
    if (!flow) {
        Debug::Warn("CutScene_Manager: start_game found no LevelManager in the scene");
        return;
    }
    flow->ActivateLevel();
}

void CutScene_Manager::References(RefVisitor& v) {
    v(instructions);
    v(things_to_off);
    v(animals);
}
