/*
 * Runs the main menu: it undoes what a level may have left behind, keeps the coin texts up to
 * date, closes sub-panels on the back key and serves the buttons. Panels are optional references,
 * tested before use. PlayBtn loads the mode screen directly, while PlayWithLoading only sets the
 * target of the loading overlay.
 */
#include "frontend/MainMenu.h"

#include "frontend/ads_or_panels.h"

#include "gameplay/Gameplay_Manager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/services/Screen.h"
#include "platform/store/PrefsStore.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"

void MainMenu::OnEnable() {
    Application::targetFrameRate = 60;
    instance = std::static_pointer_cast<MainMenu>(shared_from_this());
}

void MainMenu::Start() {
    // Coming back from a level, which may have locked the pointer, frozen time
    // or paused the sound.
    Cursor::lockState = CursorLockMode::None;
    Application::targetFrameRate = 60;
    Time::timeScale = 1.0f;
    AudioListener::pause = false;
}

void MainMenu::Update() {
    // Read from the store each frame, so a purchase or reward shows without anyone telling the
    // menu.
    const std::string balance = " " + std::to_string(PrefsStore::Current().Get(Keys::mycoins));
    if (coins) coins->text = balance;
    if (coins1) coins1->text = balance;

    // The back key closes one sub-panel, in this order; it never quits from the main panel.
    if (Input::GetKey(Input::backKey)) {
        // CloseIfShown returns true once it has closed something, which ends the chain. With
        // settings and store both open, this frame closes settings and leaves the store.
        if (!CloseIfShown(setting_) && !CloseIfShown(rateus_)) CloseIfShown(store_);
    }
}

// Brings the main panel back only when it really closed a panel; a hidden or unset one changes
// nothing and returns false, so the caller tries the next.
bool MainMenu::CloseIfShown(const Ref<GameObject>& panel) {
    if (!panel || !panel->activeSelf()) return false;
    panel->SetActive(false);
    if (mainmenu_) mainmenu_->SetActive(true);
    return true;
}

// Each Ref field of the menu is listed; a new one belongs here too.
void MainMenu::References(RefVisitor& v) {
    v(coins);
    v(coins1);
    v(bg_music);
    v(_loading);
    v(mainmenu_);
    v(setting_);
    v(rateus_);
    v(store_);
    v(daily_reward_panel);
    v(RateUs);
    v(ExitDialog);
    v(exit_);
}

void MainMenu::PlayBtn() {
    SceneManager::LoadScene(Scenes::ModeSelection);
}

void MainMenu::PlayWithLoading() {
    // An unset overlay and an overlay without the component both end as null, so one test covers
    // the two.
    ads_or_panels* flow = _loading ? _loading->GetComponent<ads_or_panels>() : nullptr;
    if (!flow) {
        Debug::Warn("MainMenu: the loading overlay (_loading) has no ads_or_panels to aim");
        return;
    }
    // Starts no load itself; it only tells the overlay's component which scene index to use.
    flow->scene_index = Scenes::kModeSelection;
}

void MainMenu::Exit() {
    Application::Quit();
}

void MainMenu::open_URL(const std::string& link_) {
    Application::OpenURL(link_);  // refuses anything but http and https with one warning
}

void MainMenu::for_music_on() {
    // Changes the listener's volume, not the bg_music object, which for_sound_on and for_sound_off
    // switch.
    AudioListener::SetVolume(1);
}

void MainMenu::for_music_off() {
    AudioListener::SetVolume(0);
}

void MainMenu::for_sound_on() {
    // The flag is set even when bg_music is missing, so it records the choice and not what is
    // playing.
    sound_pressd = true;
    if (bg_music) bg_music->SetActive(true);
}

void MainMenu::for_sound_off() {
    sound_pressd = false;
    if (bg_music) bg_music->SetActive(false);
}

void MainMenu::for_slider() {
    // Without a Gameplay_Manager present, moving the slider does nothing.
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance)) hud->senstivity_change();
}
