/*
 * Checks the daily-reward panel, its Reward_manager and the shop's ad requests against a clock and
 * a preference store that the tests control. RewardPanelTest seeds the store, builds the panel
 * hidden, opens it, presses buttons by script and compares log lines, balance and day buttons. The
 * DailyRewards kit decides when a claim is due and Reward_manager pays it; they meet through
 * onClaimPrize and a direct call. Stored claims must be in place before Build, because the kit
 * reads them there. Reward_managerTest leaves the kit out, and ShopTest checks the order and delay
 * of the calls that RecordingAds logs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "frontend/Reward_manager.h"
#include "frontend/Shop_Manager.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/kits/DailyRewards.h"
#include "platform/render/Animator.h"
#include "platform/services/Clock.h"
#include "platform/store/PrefsStore.h"
#include "scenes/RewardPanel.h"
#include "scenes/SceneKit.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "support/RecordingAds.h"
#include "support/SceneFixture.h"

namespace {

using namespace std::chrono;
using Strings = std::vector<std::string>;

// A fixed instant, 06:00 UTC, keeps ages and countdowns exact: a claim 25 hours earlier falls at
// 05:00 on the 23rd.
const Clock::TimePoint kNow = sys_days(year(2026) / December / 24) + hours(6);

// The daily-reward panel as the main menu builds it, opened with a script.
class RewardPanelTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Reset();
    }

    // Kept apart from SetUp because a test that calls Restart has to set the clock again before it
    // builds the next panel.
    void Reset() {
        Clock::Set(kNow);
        // With local time an hour away from UTC, mixing up the two would show as an hour's error
        // in a countdown.
        Clock::SetLocalOffset(minutes(60));
    }

    // Leaves the panel hidden, so a test can still change the kit before Open. Stored claim values
    // have to be written earlier than this, since a bad one is already reported during the build.
    void Build() {
        world().BeginBuild();
        panel = BuildDailyRewardPanel(SceneKit::Node("Canvas"));
        world().EndBuild();
    }

    // Runs one frame so that buttons and texts are up to date, then drops what was logged on the
    // way. Lines() afterwards holds just what the test itself causes.
    void Open() {
        panel->SetActive(true);
        Step();
        Debug::ClearCaptured();
    }

    // Day `day` claimed `ago` before now in an earlier run.
    void ClaimedBefore(int day, std::chrono::system_clock::duration ago) {
        // The first two keys are the kit's record of the last claim, and save_indes is the day
        // Reward_manager goes by. Both get the same day so that the two sides agree on which one
        // follows.
        store().SetInt("LastReward", day);
        store().SetString("LastRewardTime", Clock::ToRoundTrip(kNow - ago));
        store().Set(Keys::save_indes, day);
    }

    // Which day buttons may be pressed, and which carries the next-day marker.
    std::string Buttons() {
        std::string s;
        for (int d = 1; d <= 7; ++d) {
            const std::string name = "reward_btn_" + std::to_string(d);
            const bool interactable = Inspect(name).find("interactable=1") != std::string::npos;
            s += interactable ? "I" : "-";
            s += Shown(name + "/next_day") ? "*" : " ";
        }
        return s;
    }

    PrefsStore& store() { return PrefsStore::Current(); }
    int Coins() { return store().Get(Keys::mycoins); }

    GameObject* panel = nullptr;
};

TEST_F(RewardPanelTest, FirstOpeningOffersDayOne) {
    Build();
    EXPECT_FALSE(Shown("daily_reward_panel"));
    Open();
    EXPECT_EQ(Buttons(), "I*- - - - - - ");
    EXPECT_TRUE(Shown("reward_btn_1/unclaimed"));
    EXPECT_TRUE(Shown("Canvas/daily_reward_panel/reward_btn"));
    EXPECT_FALSE(Shown("wait_panel"));
    EXPECT_EQ(Inspect("textTimeDue"),
              "@ Canvas/daily_reward_panel/textTimeDue active=1 text='Day 1 is ready!'");
    // The animator runs on the day on offer and is off on the day after it.
    EXPECT_TRUE(GameObject::Find("reward_btn_1")->GetComponent<Animator>()->enabled());
    EXPECT_FALSE(GameObject::Find("reward_btn_2")->GetComponent<Animator>()->enabled());
}

// The panel listens to the kit's claims while it is open, and the kit also
// calls it directly: one claim still pays once.
TEST_F(RewardPanelTest, AClaimPaysOnceAndTheNextIsADayLater) {
    // A balance that is not zero shows that the prize is added and does not replace it: 10 + 50 =
    // 60.
    store().Set(Keys::mycoins, 10);
    Build();
    Open();
    // One listener proves that the panel subscribed, so the claim below really reaches it by both
    // routes.
    ASSERT_EQ(Present(DailyRewards::instance)->onClaimPrize.Count(), 1u);

    ASSERT_EQ(Run("click reward_btn\nframes 1\n"), "");
    EXPECT_EQ(Lines(), (Strings{"1", "coins 50", "ID 0 Reward [coins 50] Claimed!"}));
    EXPECT_EQ(Coins(), 60);
    EXPECT_EQ(store().Get(Keys::save_indes), 1);
    EXPECT_EQ(Reward_manager::pos_index, 1);
    EXPECT_EQ(Buttons(), "- I*- - - - - ");
    EXPECT_FALSE(Shown("reward_btn_1/unclaimed"));
    EXPECT_FALSE(Shown("Canvas/daily_reward_panel/reward_btn"));
    EXPECT_TRUE(Shown("wait_panel"));
    EXPECT_EQ(Inspect("textTimeDue"),
              "@ Canvas/daily_reward_panel/textTimeDue active=1 text='Next reward in 24:00:00'");

    // Less than a day later the next day's button is the kit's refusal.
    Debug::ClearCaptured();
    // One minute short of the full day. Day 2's button can already be pressed, so it is the kit
    // that has to turn the claim down, and the countdown reads 00:01:00.
    Clock::Advance(hours(23) + minutes(59));
    ASSERT_EQ(Run("click reward_btn_2\nframes 1\n"), "");
    EXPECT_EQ(Lines(), (Strings{"Error! The player is trying to claim the same reward twice."}));
    EXPECT_EQ(Coins(), 60);
    EXPECT_EQ(Inspect("textTimeDue"),
              "@ Canvas/daily_reward_panel/textTimeDue active=1 text='Next reward in 00:01:00'");

    ASSERT_EQ(Run("click Close\nframes 1\n"), "");
    EXPECT_FALSE(Shown("daily_reward_panel"));
    // Closing the panel removes its listener; otherwise reopening would add a second one.
    EXPECT_EQ(Present(DailyRewards::instance)->onClaimPrize.Count(), 0u);
}

// Whether the panel subscribed depends on which woke first; either way a
// claim pays once.
TEST_F(RewardPanelTest, OneClaimPaysOnceWhateverTheActivationOrder) {
    for (bool subscribed : {true, false}) {
        Restart();
        Reset();
        Build();
        // The handle is kept because the kit object lives on while the static instance is empty.
        // The panel finds no kit to subscribe to when it opens, and the kit is put back before the
        // claim, which then arrives by the direct call alone.
        auto kit = DailyRewards::instance;
        if (!subscribed) DailyRewards::instance.reset();  // the kit registers after the panel
        Open();
        DailyRewards::instance = kit;
        ASSERT_EQ(Present(DailyRewards::instance)->onClaimPrize.Count(), subscribed ? 1u : 0u);
        ASSERT_EQ(Run("click reward_btn_1\n"), "");
        EXPECT_EQ(Coins(), 50) << (subscribed ? "subscribed" : "not subscribed");
    }
}

TEST_F(RewardPanelTest, DayThreePaysItsCoinsAndMarksDayFour) {
    store().Set(Keys::mycoins, 170);
    // 25 hours is more than the day that must pass between claims, so day 3 is due: 170 + 200 =
    // 370 coins.
    ClaimedBefore(2, hours(25));
    Build();
    Open();
    EXPECT_EQ(Buttons(), "- - I*- - - - ");
    EXPECT_FALSE(Shown("reward_btn_2/unclaimed"));

    ASSERT_EQ(Run("click reward_btn_3\n"), "");
    EXPECT_EQ(Lines(), (Strings{"3", "coins 200", "ID 0 Reward [coins 200] Claimed!"}));
    EXPECT_EQ(Coins(), 370);
    EXPECT_EQ(store().Get(Keys::save_indes), 3);
    EXPECT_EQ(Buttons(), "- - - I*- - - ");
    EXPECT_FALSE(Shown("reward_btn_3/unclaimed"));
    EXPECT_TRUE(Shown("reward_btn_4/unclaimed"));
    // A day of coins must not hand out a gun; those come with day 7.
    EXPECT_EQ(store().GetInt(Keys::GunOwned(1)), 0);
}

TEST_F(RewardPanelTest, DaySevenOwnsEveryGunThenTheCycleStartsAgain) {
    ClaimedBefore(6, hours(30));
    Build();
    Open();
    ASSERT_EQ(Run("click reward_btn_7\n"), "");
    // The balance started at zero, so 750 is the whole prize of day 7, paid along with five guns
    // and Vehicle7.
    EXPECT_EQ(Coins(), 750);
    for (int gun = 1; gun <= 5; ++gun) EXPECT_EQ(store().GetInt(Keys::GunOwned(gun)), 1) << gun;
    EXPECT_EQ(store().Get(Keys::Vehicle7), 1);
    // No day follows 7, so no day button is offered. Closing and opening the panel must not bring
    // day 1 forward before its time.
    EXPECT_EQ(Buttons(), "- - - - - - - ");

    ASSERT_EQ(Run("click Close\nframes 1\n"), "");
    Open();
    EXPECT_EQ(Buttons(), "- - - - - - - ");
    EXPECT_FALSE(Shown("Canvas/daily_reward_panel/reward_btn"));

    // A day later the kit offers day 1 again, through its claim button.
    Clock::Advance(hours(24));
    // The claim button was hidden during the wait, so a frame runs after the clock moves and
    // before the click. The day buttons are still off, which leaves this button as the way into
    // the new cycle: 750 + 50 = 800.
    ASSERT_EQ(Run("frames 1\nclick Canvas/daily_reward_panel/reward_btn\n"), "");
    EXPECT_EQ(Coins(), 800);
    EXPECT_EQ(store().Get(Keys::save_indes), 1);
    EXPECT_EQ(Buttons(), "- I*- - - - - ");
}

TEST_F(RewardPanelTest, DamagedClaimTimeIsOneLineAndDayOneIsOffered) {
    ClaimedBefore(4, hours(1));
    // Overwrites the valid time just stored, while LastReward still says 4. The unreadable time
    // outweighs that day: the kit starts from day 1 and stores 1 once it is claimed.
    store().SetString("LastRewardTime", "4th of never");
    store().Set(Keys::save_indes, 0);
    Build();
    EXPECT_EQ(Debug::Warnings(),
              (Strings{"DailyRewards: stored LastRewardTime '4th of never' is not a date and time; "
                       "taken as no claim yet"}));
    Open();
    EXPECT_EQ(Buttons(), "I*- - - - - - ");
    ASSERT_EQ(Run("click reward_btn\n"), "");
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(store().GetInt("LastReward"), 1);
}

// The main menu's own panels: the reward panel's claim reaches the balance,
// and the shop asks the ad facade for an interstitial.
TEST_F(RewardPanelTest, TheMainMenuPaysTheClaimAndItsShopLoadsAnInterstitial) {
    GameObject* ads = SceneKit::Node("MediationHandler");
    ads->AddComponent<RecordingAds>();
    // The recording facade is made before the menu loads and has to survive the scene change, or
    // the shop would find no one to ask.
    GameObject::DontDestroyOnLoad(ads);
    SceneManager::LoadScene(Scenes::kMainMenu);
    Step(2);
    ASSERT_EQ(SceneManager::GetActiveScene().name, Scenes::MainMenu);

    ASSERT_EQ(Run("click open_daily_reward_panel\nclick reward_btn\nframes 1\nclick Close\n"), "");
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(Inspect("mainmenu_/coins"), "@ Canvas/mainmenu_/coins active=1 text=' 50'");

    Debug::ClearCaptured();
    // The wait is a little longer than the fifth of a second the shop holds its request back.
    ASSERT_EQ(Run("click open_store_\nwait 0.25\n"), "");
    EXPECT_EQ(Lines(), (Strings{"ads: LoadInterstitial"}));
}

// ------------------------------------------------------------------ stored and passed days

class Reward_managerTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        world().BeginBuild();
        // The panel starts inactive so that the button list is complete before Reward_manager is
        // first switched on.
        manager = SceneKit::Node("panel", nullptr, false)->AddComponent<Reward_manager>();
        for (int d = 1; d <= 7; ++d) {
            Button* b = SceneKit::ButtonFor("day" + std::to_string(d), manager->gameObject(), "",
                                            {}, nullptr);
            // Gives each button the children and the animator that the built panel's day buttons
            // have too, since the manager works on them when it marks days.
            SceneKit::Node("unclaimed", b->gameObject());
            SceneKit::Node("next_day", b->gameObject());
            b->gameObject()->AddComponent<Animator>();
            manager->reward_btn.push_back(b);
        }
        world().EndBuild();
    }

    // Adds up the flags, so 0 means that no day can be pressed.
    int Interactable() {
        int count = 0;
        for (auto& b : manager->reward_btn) count += b->interactable;
        return count;
    }

    Reward_manager* manager = nullptr;
};

TEST_F(Reward_managerTest, AStoredDayOutOfRangeIsOneWarningAndNoButton) {
    // Values on both sides of the valid range 0 to 7, where 0 stands for no claim yet.
    for (int stored : {-1, 8, 1000}) {
        PrefsStore::Current().Set(Keys::save_indes, stored);
        manager->gameObject()->SetActive(true);
        EXPECT_EQ(Debug::Warnings(),
                  (Strings{"Reward_manager: save_indes " + std::to_string(stored) +
                           " is not a day (0 to 7); no day button is offered"}));
        EXPECT_EQ(Interactable(), 0);
        // Switching the panel off lets the next pass trigger the check again, and clearing the log
        // keeps the comparison at exactly one warning.
        manager->gameObject()->SetActive(false);
        Debug::ClearCaptured();
    }
}

TEST_F(Reward_managerTest, ADayOutsideTheWeekPaysNothing) {
    manager->gameObject()->SetActive(true);
    PrefsStore::Current().Set(Keys::save_indes, 2);
    for (int day : {0, 8, -3}) {
        manager->OnClaimPrizeDailyRewards(day);
        EXPECT_EQ(Debug::Warnings().back(), "Reward_manager: day " + std::to_string(day) +
                                                " is not a reward day (1 to 7); nothing paid");
    }
    EXPECT_EQ(PrefsStore::Current().Get(Keys::mycoins), 0);
    // A refused day must leave the stored day alone as well as the balance, or the next offer
    // would move.
    EXPECT_EQ(PrefsStore::Current().Get(Keys::save_indes), 2);
    EXPECT_TRUE(Lines().empty());

    // Without the kit, a day still pays, each call once.
    manager->OnClaimPrizeDailyRewards(2);
    manager->OnClaimPrizeDailyRewards(2);
    // Day 2 pays 120, and two direct calls are two payments.
    EXPECT_EQ(PrefsStore::Current().Get(Keys::mycoins), 240);
}

// ------------------------------------------------------------------ shop

class ShopTest : public WorldFixture {
  protected:
    // Returned inactive, so the delay starts when the test shows the shop and not when it is made.
    GameObject* MakeShop(bool withAds) {
        if (withAds) SceneKit::Node("MediationHandler")->AddComponent<RecordingAds>();
        GameObject* shop = SceneKit::Node("store_", nullptr, false);
        shop->AddComponent<Shop_Manager>();
        return shop;
    }
};

TEST_F(ShopTest, OpeningLoadsAnInterstitialAfterAFifthOfASecondOfRealTime) {
    GameObject* shop = MakeShop(true);
    Time::timeScale = 0;  // real time: not held up by a frozen game
    shop->SetActive(true);
    // Brackets the delay of 0.2 seconds: nothing at 0.18, one request at 0.21.
    RunFor(0.18);
    EXPECT_TRUE(Lines().empty());
    RunFor(0.03);
    EXPECT_EQ(Lines(), (Strings{"ads: LoadInterstitial"}));

    Debug::ClearCaptured();
    auto* manager = shop->GetComponent<Shop_Manager>();
    // The load is asked for first but logged last: it waits out the delay, while the show goes
    // through at once.
    manager->call_load_inter();
    manager->show_interstial();
    RunFor(0.25);
    EXPECT_EQ(Lines(), (Strings{"ads: ShowInterstitial", "ads: LoadInterstitial"}));
}

TEST_F(ShopTest, WithoutTheAdFacadeNothingIsAsked) {
    GameObject* shop = MakeShop(false);
    shop->SetActive(true);
    shop->GetComponent<Shop_Manager>()->show_interstial();
    shop->GetComponent<Shop_Manager>()->call_load_inter();
    // Well past the delay, so a request that was merely late would have shown up.
    RunFor(0.5);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Debug::Warnings().empty());
}

}  // namespace
