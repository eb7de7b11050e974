/*
 * Follows a first launch from the privacy notice through the loading panel to the main menu, along
 * with the services the start scene sets going. Most tests load that scene with Launch, move time
 * on in steps just short of and just past a limit, and count exact log lines or stored reminders.
 * The interstitial request runs on real time and the return reminder on game time, so
 * Time::timeScale tells them apart. One test builds the consent screen by hand without an ad
 * facade, and the last runs the program itself as a separate process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/MediationHandler.h"
#include "frontend/privacy_panel.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/sdk/AppAnalyticsService.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/store/PrefsStore.h"
#include "state/Constant.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "support/Process.h"
#include "support/SceneFixture.h"

namespace {

// The log line that stands for one interstitial request; Count compares whole lines, so it must
// match exactly.
constexpr const char* kInterstitial = "QV >> Admob:iad:LoadRequest_H_Ecpm";

class StartUp : public SceneFixture {
  protected:
    void Launch() { world().LoadNow(Scenes::kStart); }
    long Count(const std::string& line) const {
        const auto lines = Lines();
        return std::count(lines.begin(), lines.end(), line);
    }
    static std::string Active() { return SceneManager::GetActiveScene().name; }
    // Reads the schedule back from its file, so a reminder counts once it has been written there.
    // A schedule that cannot be read counts as 0.
    static size_t PendingReminders() {
        std::string problem;
        bool damaged = false;
        auto schedule = Notifications::Schedule::Read(LocalNotifications::File(), problem, damaged);
        return schedule ? schedule->scheduled.size() : 0;
    }
};

TEST_F(StartUp, AcceptingThePrivacyNoticeLeadsThroughTheLoadingPanelToTheMainMenu) {
    Launch();
    EXPECT_EQ(Active(), Scenes::Start);
    EXPECT_TRUE(Shown("privacyPanal"));
    EXPECT_FALSE(Shown("loadingPanal"));

    ASSERT_EQ(Run("click AcceptPrivacy\n"), "");
    EXPECT_EQ(PrefsStore::Current().Get(Keys::privacy), 1);
    EXPECT_FALSE(Shown("privacyPanal"));
    EXPECT_TRUE(Shown("loadingPanal"));
    // The loading panel lasts about two seconds: still the start scene after 1.9, the main menu
    // after 2.1.
    ASSERT_EQ(Run("wait 1.9\n"), "");
    EXPECT_EQ(Active(), Scenes::Start);
    ASSERT_EQ(Run("wait 0.2\n"), "");
    EXPECT_EQ(Active(), Scenes::MainMenu);

    // Tapping to play skips the rest of the bar.
    Restart();
    Launch();
    ASSERT_EQ(Run("click AcceptPrivacy\nclick LoadMenuScene\nframes 1\n"), "");
    EXPECT_EQ(Active(), Scenes::MainMenu);
}

TEST_F(StartUp, TheInterstitialIsRequestedAfterOneSecondOfRealTimeAndOutlivesTheScene) {
    Launch();
    Time::timeScale = 0.0f;  // real time runs on
    // Stops at 0.95 seconds and then at 1.05, on either side of the one-second delay, with game
    // time frozen throughout.
    RunFor(0.95);
    EXPECT_EQ(Count(kInterstitial), 0);
    RunFor(0.1);
    EXPECT_EQ(Count(kInterstitial), 1);

    // The facade stays for the later screens, and a second start makes no second one.
    Time::timeScale = 1.0f;
    ASSERT_EQ(Run("click AcceptPrivacy\nclick LoadMenuScene\nframes 1\n"), "");
    // The ad facade outlives the start scene, so loading that scene again has to find it and not
    // add another.
    EXPECT_EQ(GameObject::FindObjectsOfType<MediationHandler>().size(), 1u);
    SceneManager::LoadScene(Scenes::kStart);
    Step();
    EXPECT_EQ(GameObject::FindObjectsOfType<MediationHandler>().size(), 1u);
}

TEST_F(StartUp, TheReturnReminderIsSetAfterOneSecondOfGameTime) {
    Launch();
    Time::timeScale = 0.0f;
    // Three seconds of real time with game time at a standstill must not count towards the delay.
    // The second begins once the scale is back at 1.
    RunFor(3);
    EXPECT_EQ(PendingReminders(), 0u);
    Time::timeScale = 1.0f;
    RunFor(0.95);
    EXPECT_EQ(PendingReminders(), 0u);
    RunFor(0.1);
    EXPECT_EQ(PendingReminders(), 1u);
}

TEST_F(StartUp, TheStartSceneStartsBothAnalyticsServices) {
    // Written before Launch, because the start scene reads the keys as it starts the services.
    std::ofstream(dataDir / "settings.json")
        << R"({"game_analytics": {"game_key": "g", "secret_key": "s"}})";
    Launch();
    EXPECT_TRUE(GameAnalyticsService::IsInitialized());
    AppAnalyticsService::Shutdown();  // the dependency check has answered
    // The answer to the dependency check takes effect in the frame after it has come in.
    Step();
    EXPECT_TRUE(AppAnalyticsService::IsAnalyticsCollectionEnabled());
    EXPECT_EQ(Count("App analytics: dependencies available, collection enabled"), 1);
    Constant::LogDesignEvent("Admob_Initialized");
    // Nothing dropped and nothing left queued shows that both services were ready to take the
    // event.
    EXPECT_EQ(GameAnalyticsService::DroppedEventCount(), 0u);
    EXPECT_EQ(AppAnalyticsService::QueuedEventCount(), 0u);

    // Dependencies missing: collection stays off, and the log says why.
    Restart();
    // Has to be set between Restart and Launch, since the check begins with the scene.
    AppAnalyticsService::SetDependencyStatusForTesting(DependencyStatus::UnavailableMissing);
    Launch();
    AppAnalyticsService::Shutdown();
    Step(2);
    EXPECT_FALSE(AppAnalyticsService::IsAnalyticsCollectionEnabled());
    EXPECT_EQ(Count("App analytics: could not resolve all dependencies: UnavailableMissing"), 1);
}

// The consent screen on its own, in a scene without an ad facade.
TEST_F(StartUp, WithoutAnAdFacadeConsentStillWorksAndNoInterstitialIsRequested) {
    GameObject* screen = GameObject::Create("Start");
    GameObject* notice = GameObject::Create("privacyPanal", screen);
    GameObject* loading = GameObject::Create("loadingPanal", screen);
    loading->SetActive(false);
    auto* panel = screen->AddComponent<privacy_panel>();
    // The two panels are wired up before the first frame runs; mediationHandler stays empty on
    // purpose.
    panel->privacyPanal = notice;
    panel->loadingPanal = loading;
    EXPECT_FALSE(panel->mediationHandler);

    // Goes past the one-second mark at which a facade would have been asked for an interstitial.
    RunFor(2);
    panel->AcceptPrivacy();
    // Shorter than the loading time, so the loading panel is still up when it is checked.
    RunFor(1);
    EXPECT_EQ(PrefsStore::Current().Get(Keys::privacy), 1);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(Count(kInterstitial), 0);
}

TEST(StartUpBinary, AHeadlessRunWithoutPlayOpensOnThePrivacyNotice) {
    const auto dir = MakeTempDir("hunt-start");
    const auto script = dir / "accept.hunt";
    std::ofstream(script) << "click AcceptPrivacy\n";
    auto r = RunHuntBinary({"--headless", "--data-dir", dir.string(), "--script", script.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // A second process reads the value from the same data folder, which proves that the first one
    // saved the consent before it ended.
    r = RunHuntBinary({"prefs", "get", "privacy", "--data-dir", dir.string()});
    EXPECT_EQ(r.out, "1\n");
    std::error_code ec;
    // The error code keeps a failed clean-up from throwing and failing the test.
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
