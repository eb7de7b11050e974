/*
 * Shows the coin total, disables the buttons past the stored progress and turns a chosen level
 * into game state before the gun shop loads. PlayLevel records the level first and only then
 * starts the LoadGunShop coroutine, so GameManager already holds the choice when the scene
 * changes.
 */
#include "frontend/level_selection.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Screen.h"
#include "platform/store/PrefsStore.h"
#include "state/GameManager.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "state/TableEntry.h"

void level_selection::OnEnable() {
    if (Text* text = coins.Get())
        text->text = " " + std::to_string(PrefsStore::Current().Get(Keys::mycoins));
    // LoadGunShop waits in scaled time, so a time scale of 0 left over from earlier play would
    // keep that wait from ending.
    Time::timeScale = 1.0f;
}

void level_selection::Start() {
    Cursor::lockState = CursorLockMode::None;
    if (!Locked) return;
    const int stored = Preferences::Instance().Level();
    // A stored level of 3 leaves indices 0 to 2 alone and locks from index 3 on. Zero or less
    // locks from index 0; the test before the cast keeps a negative from becoming a huge size_t.
    for (size_t k = stored > 0 ? static_cast<size_t>(stored) : 0; k < LevelButtons.size(); ++k) {
        Button* b = LevelButtons[k].Get();
        if (!b) continue;
        if (GameObject* playable = b->gameObject()->GetChild(0)) playable->SetActive(false);
        b->interactable = false;
    }
}

void level_selection::References(RefVisitor& v) {
    v(Load_Screen);
    v(coins);
    v(LevelButtons);
}

void level_selection::PlayLevel(int level) {
    // When Entry finds no button for the level, no state is written and no load starts.
    if (!Entry(LevelButtons, level, "level_selection.PlayLevel level")) return;
    auto& gm = GameManager::Instance();
    gm.CurrentLevel = level;
    gm.SessionStatus = 1;
    if (GameObject* screen = Load_Screen.Get()) screen->SetActive(true);
    StartCoroutine(LoadGunShop());
}

Sequence level_selection::LoadGunShop() {
    co_await WaitForSeconds(kLoadSeconds);
    SceneManager::LoadScene(Scenes::kGunSelection);
}

void level_selection::BackBtn() {
    // Leads to the scene just before this one in build order, so reordering the build's scenes
    // changes where Back goes.
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex - 1);
}

void level_selection::GameQuit() {
    Application::Quit();
}
