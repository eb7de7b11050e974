/*
 * Plays the main menu as a user would, by running small scripts of clicks, key presses and waits
 * against the loaded scene, then checks what is shown and what was stored. The menu tests go
 * through Visit(), which leaves the menu as the active scene, and read results back through Shown,
 * Inspect, PrefsStore and the recorded list of opened links. Run returns an empty string when its
 * script went through, so scripts are asserted against "". Restart begins another run within one
 * test. The exit dialog is also built by hand, without the menu, so that a test can choose its
 * entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ExitDialog.h"
#include "frontend/MainMenu.h"
#include "frontend/RatingDialog.h"
#include "frontend/ads_or_panels.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Screen.h"
#include "platform/store/PrefsStore.h"
#include "state/GameManager.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "support/SceneFixture.h"

namespace {

class MainMenuScene : public SceneFixture {
  protected:
    // One visit: the menu loaded and past its first frame.
    void Visit() {
        // LoadScene only asks for the change, so frames must be stepped before the active scene
        // can be checked. A failed ASSERT here returns from this helper, not from the calling
        // test.
        SceneManager::LoadScene(Scenes::kMainMenu);
        Step(2);
        ASSERT_EQ(SceneManager::GetActiveScene().name, Scenes::MainMenu);
    }
    static int Visits() { return PrefsStore::Current().Get(Keys::NO_OF_TIMES_PLAYED); }
};

TEST_F(MainMenuScene, PlayMovesOnThroughTheLoadingOverlayToTheModeScreen) {
    Visit();
    // The button aims the overlay whatever it was configured with.
    auto* flow = MainMenu::instance->_loading->GetComponent<ads_or_panels>();
    ASSERT_NE(flow, nullptr);
    // Seeded with a different scene, so the check after the click can pass only if the click
    // itself wrote the mode screen's index.
    flow->scene_index = Scenes::kGameplay;
    ASSERT_EQ(Run("click PlayWithLoading\nframes 1\n"), "");
    EXPECT_EQ(flow->scene_index, Scenes::kModeSelection);
    EXPECT_TRUE(Shown("_loading"));
    // One frame after the click the overlay is up but the menu is still the active scene. The
    // change comes during the wait that follows.
    EXPECT_EQ(SceneManager::GetActiveScene().name, Scenes::MainMenu);
    ASSERT_EQ(Run("wait 2.5\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().name, Scenes::ModeSelection);

    // The store's play button goes straight there.
    Restart();
    Visit();
    ASSERT_EQ(Run("click open_store_\nclick PlayBtn\nframes 1\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().name, Scenes::ModeSelection);
}

TEST_F(MainMenuScene, StartingTheMenuUndoesWhatALevelLeftBehind) {
    // Each value is set to the opposite of what the menu must leave behind, so a default that was
    // already right cannot make the test pass.
    Time::timeScale = 0.0f;
    AudioListener::pause = true;
    Cursor::lockState = CursorLockMode::Locked;
    PrefsStore::Current().Set(Keys::mycoins, 250);
    Visit();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_EQ(Application::targetFrameRate, 60);
    // Inspect returns the object's path, its active flag and its text. The space before the number
    // is part of the label's text.
    EXPECT_EQ(Inspect("coins"), "@ Canvas/mainmenu_/coins active=1 text=' 250'");
    ASSERT_EQ(Run("click open_store_\n"), "");
    EXPECT_EQ(Inspect("coins1"), "@ Canvas/store_/coins1 active=1 text=' 250'");
    // A balance earned while the menu is open shows on the next frame.
    PrefsStore::Current().Set(Keys::mycoins, 450);
    Step();
    EXPECT_EQ(Inspect("coins1"), "@ Canvas/store_/coins1 active=1 text=' 450'");
}

TEST_F(MainMenuScene, BackKeyClosesSettingsThenRatingThenStoreAndNeverLeavesTheMainPanel) {
    Visit();
    ASSERT_EQ(Run("click open_setting_\n"), "");
    EXPECT_FALSE(Shown("mainmenu_"));
    ASSERT_EQ(Run("press Esc\nframes 1\n"), "");
    EXPECT_FALSE(Shown("setting_"));
    EXPECT_TRUE(Shown("mainmenu_"));
    // A second press on the main panel does nothing.
    ASSERT_EQ(Run("press Esc\nframes 1\n"), "");
    EXPECT_TRUE(Shown("mainmenu_"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, Scenes::MainMenu);
    EXPECT_FALSE(Application::quitRequested());

    // All three open at once: one press closes one, in the fixed order.
    MainMenu* menu = MainMenu::instance.get();
    // The panels are switched on directly rather than through their buttons, which gives a state
    // with all three open together.
    for (GameObject* panel : {menu->setting_.Get(), menu->rateus_.Get(), menu->store_.Get()})
        panel->SetActive(true);
    // The main panel is hidden as well, so the first press has to bring it back even though two
    // other panels are still open.
    menu->mainmenu_->SetActive(false);
    // Columns are setting_, rateus_ and store_. The last row repeats the one before it: a fourth
    // press finds nothing left to close and changes nothing.
    const std::vector<std::vector<bool>> open = {
        {false, true, true}, {false, false, true}, {false, false, false}, {false, false, false}};
    for (const auto& expected : open) {
        ASSERT_EQ(Run("press Esc\nframes 1\n"), "");
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        EXPECT_EQ((std::vector<bool>{Shown("setting_"), Shown("rateus_"), Shown("store_")}),
                  expected);
        EXPECT_TRUE(Shown("mainmenu_"));
    }
}

TEST_F(MainMenuScene, VisitCounterRestartsAtTheVisitThatMatchesTheStoredAnswer) {
    // One stored rating answer and the number of the visit at which the counter drops back to 0.
    struct Case {
        int response;  // 0: none stored (reads as "later")
        int resetAt;
    };
    // Answers 0 and 2 both reset at visit 3, answer 1 at visit 10 and answer 3 at visit 8.
    for (Case c : {Case{0, 3}, Case{2, 3}, Case{1, 10}, Case{3, 8}}) {
        Restart();
        // Left over from an earlier run: the first visit of a run starts from 0.
        PrefsStore::Current().Set(Keys::NO_OF_TIMES_PLAYED, 5);
        if (c.response) PrefsStore::Current().Set(Keys::RATING_RESPONSE, c.response);
        // Runs one visit past the reset to show that counting resumes. With resetAt 3 the stored
        // values are 1, 2, 0, 1.
        for (int visit = 1; visit <= c.resetAt + 1; ++visit) {
            Visit();
            const int expected = visit < c.resetAt ? visit : visit - c.resetAt;
            EXPECT_EQ(Visits(), expected) << "answer " << c.response << " visit " << visit;
        }
        EXPECT_TRUE(GameManager::Instance().IsGameStart);
        EXPECT_FALSE(Shown("rateus_"));  // counting never opens the prompt
    }
}

TEST_F(MainMenuScene, RatingAnswersAreStoredAndOnlyLaterClosesThePromptOnRunningTime) {
    Visit();
    // The three tags are stored as numbers: yes is 1, later is 2 and no is 3. A new answer
    // replaces the one before it.
    ASSERT_EQ(Run("click open_rateus_\nclick eventHandler_no\n"), "");
    EXPECT_EQ(PrefsStore::Current().Get(Keys::RATING_RESPONSE), 3);
    ASSERT_EQ(Run("click eventHandler_yes\nwait 1\n"), "");
    EXPECT_EQ(PrefsStore::Current().Get(Keys::RATING_RESPONSE), 1);
    EXPECT_TRUE(Shown("rateus_"));
    // One link in total after both "no" and "yes" have been clicked, and a full second later the
    // prompt is still open.
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0].rfind("https://", 0), 0u);

    // "later" waits 0.2 s of game time: not while time is frozen, then on time.
    ASSERT_EQ(Run("click eventHandler_later\n"), "");
    EXPECT_EQ(PrefsStore::Current().Get(Keys::RATING_RESPONSE), 2);
    Time::timeScale = 0.0f;
    // Five times the delay passes here, but with timeScale 0 none of it counts towards closing the
    // prompt.
    RunFor(1.0);
    EXPECT_TRUE(Shown("rateus_"));
    Time::timeScale = 1.0f;
    // 0.15 s is still short of the 0.2 s delay. The next 0.1 s brings the total to 0.25 s, which
    // is past it.
    RunFor(0.15);
    EXPECT_TRUE(Shown("rateus_"));
    RunFor(0.1);
    EXPECT_FALSE(Shown("rateus_"));
    EXPECT_TRUE(Shown("mainmenu_"));

    // An unknown tag changes nothing.
    MainMenu::instance->RateUs->GetComponent<RatingDialog>()->eventHandler("maybe");
    EXPECT_EQ(PrefsStore::Current().Get(Keys::RATING_RESPONSE), 2);
}

TEST_F(MainMenuScene, SettingsSetVolumeAndMusicAndTheSliderDoesNothingWithoutAHud) {
    Visit();
    ASSERT_EQ(Run("click open_setting_\nclick for_music_off\nclick for_sound_off\n"
                  "slide for_slider 4\n"),
              "");
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FALSE(MainMenu::sound_pressd);
    EXPECT_FALSE(Shown("bg_music"));
    // The slider was moved to 4, so a stored move would read as something other than 0 here.
    EXPECT_EQ(PrefsStore::Current().Get(Keys::slider_value), 0.0f);  // no HUD to forward to
    ASSERT_EQ(Run("click for_music_on\nclick for_sound_on\n"), "");
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(MainMenu::sound_pressd);
    EXPECT_TRUE(Shown("bg_music"));
}

TEST_F(MainMenuScene, ExitDialogOpensTheShownEntrysLinkAndYesQuits) {
    Visit();
    ASSERT_EQ(Run("click open_exit_\nclick OnAdsButtonClick\n"), "");
    auto* dialog = MainMenu::instance->ExitDialog->GetComponent<ExitDialog>();
    // The entry is picked at random, so the test reads the pick and compares against that entry.
    // The range is asserted, not just expected, because the number is used as an index right
    // after.
    ASSERT_GE(dialog->random, 0);
    ASSERT_LT(dialog->random, static_cast<int>(dialog->adsArray.size()));
    const ExitDialog::Ads& shown = dialog->adsArray[static_cast<size_t>(dialog->random)];
    EXPECT_EQ(dialog->_adsImage->sprite, shown._image);
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{shown._url});
    for (const auto& entry : dialog->adsArray) EXPECT_EQ(entry._url.rfind("https://", 0), 0u);
    // Following the entry's link must not count as leaving the game. Quitting is requested by the
    // Exit button further down.
    EXPECT_FALSE(Application::quitRequested());
    ASSERT_EQ(Run("click close_exit_\n"), "");
    EXPECT_FALSE(Shown("exit_"));
    ASSERT_EQ(Run("click open_exit_\nclick Exit\n"), "");
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenuScene, OnlyWebLinksOpen) {
    Visit();
    MainMenu::instance->open_URL("file:///etc/passwd");
    MainMenu::instance->open_URL("https://example.com/privacy");
    // The file link is dropped without being recorded, which leaves the https link as the sole
    // entry.
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://example.com/privacy"});
}

// Builds an exit dialog alone, with entries chosen by the test, to reach list sizes of one and
// zero.
class ExitDialogEntries : public SceneFixture {
  protected:
    ExitDialog* Dialog(std::vector<ExitDialog::Ads> entries) {
        GameObject* o = GameObject::Create("ExitDialog");
        // Switched off before the component is added, so the dialog's opening code waits until the
        // test activates it. By then the image and the entries are in place.
        o->SetActive(false);
        auto* dialog = o->AddComponent<ExitDialog>();
        dialog->_adsImage = GameObject::Create("_adsImage", o)->AddComponent<Image>();
        dialog->adsArray = std::move(entries);
        return dialog;
    }
};

TEST_F(ExitDialogEntries, ASingleEntryIsAlwaysTheOneShown) {
    ExitDialog* dialog = Dialog({{"only", "https://example.com/only", "only.id"}});
    // Each activation makes a new pick, so the dialog is closed at the end of the loop body and
    // opened again under the next seed. With one entry, index 0 is the sole valid result.
    for (int seed = 0; seed < 20; ++seed) {
        Random::InitState(seed);
        dialog->gameObject()->SetActive(true);
        EXPECT_EQ(dialog->random, 0);
        EXPECT_EQ(dialog->_adsImage->sprite, "only");
        dialog->gameObject()->SetActive(false);
    }
}

TEST_F(ExitDialogEntries, NoEntriesWarnOnceAndOpenNothing) {
    ExitDialog* dialog = Dialog({});
    dialog->gameObject()->SetActive(true);
    dialog->OnAdsButtonClick();
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(Debug::Warnings().size(), 2u);  // one for the opening, one for the tap
}

}  // namespace
