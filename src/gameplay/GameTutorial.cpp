#include "gameplay/GameTutorial.h"

#include <string>

#include "gameplay/LevelManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/store/PrefsStore.h"
#include "state/PrefsKeys.h"
#include "state/TableEntry.h"

void GameTutorial::Start() {
    if (MsgPanel) MsgPanel->SetActive(true);
    ShowStep(0, true);
    nextMsg = true;
    x += 1;
}

void GameTutorial::ShowInstruction(int count) {
    if (!nextMsg || x != count) return;  // pressed out of turn, or twice
    // The controls stay bound after a skip: a hidden tutorial waits for nothing.
    if (!gameObject()->activeInHierarchy()) return;
    x = count + 1;
    Time::timeScale = 1;
    if (MsgPanel) MsgPanel->SetActive(false);
    ShowStep(count - 1, false);
    nextMsg = false;
    StartCoroutine(NextMessage(count));
}

Sequence GameTutorial::NextMessage(int count) {
    co_await WaitForSeconds(3);
    if (static_cast<size_t>(count) == Instruction.size()) {
        // Done once is done: like a skip, so no later level hands out its count again.
        PrefsStore::Current().Set(Keys::taturial, 1);
        Ref<LevelManager> flow = LevelManager::Instance();
        if (!flow) {
            Debug::Warn("GameTutorial: no LevelManager to count the tutorial's objective");
            co_return;
        }
        // The tutorial runs over a started level: its count waits for the start,
        // or the start would overwrite it (and a count of 0 - 1 would win the level).
        while (flow && !flow->LevelActivated()) co_await NextFrame();
        if (!flow) co_return;
        flow->Objectives -= 1;
        flow->OnLevelCheck();
        co_return;
    }
    if (MsgPanel) MsgPanel->SetActive(true);
    ShowStep(count, true);
    nextMsg = true;
}

void GameTutorial::ShowStep(int index, bool shown) {
    if (Ref<GameObject>* step = Entry(Instruction, index + 1, "GameTutorial: Instruction");
        step && *step)
        (*step)->SetActive(shown);
}

void GameTutorial::References(RefVisitor& v) {
    v(Instruction);
    v(MsgPanel);
}
