/*
 * Checks what the level-complete panel awards and shows, and what happens when a coin is picked
 * up. Both fixtures build their few objects by hand instead of loading the gameplay scene. For the
 * panel, a test sets mode, environment and tables, and Open then activates it; that credits the
 * coins and fills the text lines from LevelManager's tables. For pickups, Touch hands a tagged
 * collider to the trigger handler. Panel coins and picked-up gold are stored under different keys,
 * and a pickup must not change the balance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "ads/ShowAds.h"
#include "gameplay/Coins_pickup.h"
#include "gameplay/LevelManager.h"
#include "gameplay/for_coins.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/MinimapItem.h"
#include "platform/physics/Collider.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/PrefsKeys.h"
#include "support/WorldFixture.h"

namespace {

// Compares whole lines, so "level 2" is not found in a line reading "level 20".
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Warnings that mention every one of the given words.
int WarningsWith(std::initializer_list<std::string> words) {
    // The words may stand in any order and match as parts of longer words, so "weight" is also
    // found in "weight_safari". Tests add the index to narrow the match.
    auto all = Debug::Warnings();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& w) {
        return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
            return w.find(word) != std::string::npos;
        });
    }));
}

Level_Data Level(int objective, float seconds) {
    Level_Data d;
    d.Objective = objective;
    d.LevelTime = seconds;
    return d;
}

// A level-complete panel over four levels whose every table holds different values,
// so a line read from the wrong table shows.
class LevelResults : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* host = GameObject::Create("LevelManager");
        levels = host->AddComponent<LevelManager>();
        levels->SetEnabled(false);  // only its tables are wanted, not the level flow
        levels->weight = {10, 20, 30, 40};
        levels->weight_new = {110, 120, 130, 85};
        levels->weight_safari = {210, 220, 230, 240};
        // Set s, level n: n + 10 s kills in (n + 1) x 30 s + s seconds.
        const auto tables = levels->Tables();
        // Tables() gives pointers to the manager's own tables, so this fills LevelManager itself.
        // Set 2, level 4 gets 4 + 20 = 24 kills and 5 x 30 + 2 = 152 s, which the panel shows as
        // 2.533333 minutes.
        for (size_t set = 0; set < tables.size(); ++set)
            for (int n = 1; n <= 4; ++n)
                tables[set]->push_back(
                    Level(n + 10 * static_cast<int>(set), static_cast<float>((n + 1) * 30 + set)));

        panel = GameObject::Create("LevelComplete");
        // Switched off before for_coins is added, so that the award does not run until its labels
        // are wired and a test calls Open.
        panel->SetActive(false);
        award = panel->AddComponent<for_coins>();
        award->weight = Label("weight");
        award->coins = Label("coins")->gameObject();
        award->kill = Label("kill")->gameObject();
        award->time = Label("time")->gameObject();
        award->total_coinss = Label("total_coinss")->gameObject();
    }

    Text* Label(const std::string& name) {
        auto* text = GameObject::Create(name, panel)->AddComponent<Text>();
        // A known text to begin with: a line that still reads "old" was never written by the
        // award.
        text->text = "old";
        return text;
    }
    std::string Shown(const Ref<GameObject>& line) { return line->GetComponent<Text>()->text; }

    void Open(int level) {
        GameManager::Instance().CurrentLevel = level;
        // Off first, because activating a panel that is already active would not enable its
        // components again, and the award runs on being enabled.
        panel->SetActive(false);
        panel->SetActive(true);
    }

    LevelManager* levels = nullptr;
    GameObject* panel = nullptr;
    for_coins* award = nullptr;
};

TEST_F(LevelResults, CreditsTwoHundredAndShowsTheNewBalance) {
    PrefsStore::Current().Set(Keys::mycoins, 300);
    Open(2);
    // The leading space is part of the text the panel writes.
    EXPECT_EQ(Shown(award->coins), " 200");
    EXPECT_EQ(Shown(award->total_coinss), " 500");
    EXPECT_EQ(PrefsStore::Current().Get(Keys::mycoins), 500);
    EXPECT_EQ(for_coins::instance.get(), award);
    auto lines = Lines();
    EXPECT_TRUE(Has(lines, "total cash 500"));
    EXPECT_TRUE(Has(lines, "level 2"));
}

TEST_F(LevelResults, EveryOpeningCreditsAgainAndSaturatesAtIntMax) {
    // The first 200 still fit and leave INT_MAX - 100. The second would overflow by 100, so the
    // balance has to stop at INT_MAX.
    PrefsStore::Current().Set(Keys::mycoins, INT_MAX - 300);
    Open(1);
    EXPECT_EQ(PrefsStore::Current().Get(Keys::mycoins), INT_MAX - 100);
    Open(1);
    EXPECT_EQ(PrefsStore::Current().Get(Keys::mycoins), INT_MAX);
    EXPECT_EQ(Shown(award->total_coinss), " 2147483647");
    // The line shows the award of 200, even though only 100 could be added.
    EXPECT_EQ(Shown(award->coins), " 200");
}

// The weight depends on the mode alone, kills and time on mode and environment together. Mode 2
// with snow is set 5, so level 4 shows 4 + 50 = 54 kills and 155 s / 60 = 2.583333 minutes.
TEST_F(LevelResults, WeightFollowsTheModeAndKillsAndTimeTheLevelJustPlayed) {
    struct Case {
        int mode;
        int snow;
        std::string weight, kills, time;
    };
    // Level 4: dinosaur level 4 shows weight_new[3] and its own kills and time.
    for (const Case& c :
         {Case{0, 0, " 40 KG", " 4", " 2.5"}, Case{0, 1, " 40 KG", " 14", " 2.516667"},
          Case{1, 0, " 85 KG", " 24", " 2.533333"}, Case{1, 1, " 85 KG", " 34", " 2.55"},
          Case{2, 0, " 240 KG", " 44", " 2.566667"}, Case{2, 1, " 240 KG", " 54", " 2.583333"},
          Case{3, 0, "old", "old", "old"}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " snow " + std::to_string(c.snow));
        // Reset for each case, or a line left unwritten would keep the text of the case before.
        // Mode 3, which writes none of the three, depends on this.
        award->weight->text = "old";
        award->kill->GetComponent<Text>()->text = "old";
        award->time->GetComponent<Text>()->text = "old";
        ModeSelection::Current().mode_index = c.mode;
        ModeSelection::Current().index_envirnment = c.snow;
        Open(4);
        EXPECT_EQ(award->weight->text, c.weight);
        EXPECT_EQ(Shown(award->kill), c.kills);
        EXPECT_EQ(Shown(award->time), c.time);
    }
    EXPECT_TRUE(Has(Lines(), "weight 85 KG"));
    // Mode 3 has to skip its lines silently, without a warning about a table.
    EXPECT_TRUE(Debug::Warnings().empty());
}

// The limit of seven counts all digits, not just those after the point: 100 s gives 1.666667 and
// 3599 s gives 59.98333. Trailing zeros are dropped, so 90 s reads 1.5.
TEST_F(LevelResults, LevelTimeInMinutesWithAtMostSevenDigits) {
    struct Case {
        float seconds;
        std::string shown;
    };
    for (const Case& c :
         {Case{100, " 1.666667"}, Case{90, " 1.5"}, Case{120, " 2"}, Case{45, " 0.75"},
          Case{600, " 10"}, Case{3599, " 59.98333"}, Case{0, " 0"}}) {
        SCOPED_TRACE(c.seconds);
        levels->Levels[0].LevelTime = c.seconds;
        Open(1);
        EXPECT_EQ(Shown(award->time), c.shown);
    }
}

TEST_F(LevelResults, LevelOutsideTheTablesWarnsAndLeavesThoseLinesAlone) {
    // One number on either side of the four levels: 0 asks for index -1 and 5 for index 4, while
    // the tables hold 0 to 3.
    for (int level : {0, 5}) {
        SCOPED_TRACE(level);
        Open(level);
        EXPECT_EQ(award->weight->text, "old");
        EXPECT_EQ(Shown(award->kill), "old");
        EXPECT_EQ(Shown(award->time), "old");
        std::string index = "index " + std::to_string(level - 1);
        // The index is part of the match, so the warning from the first pass is not counted again
        // in the second.
        EXPECT_EQ(WarningsWith({"for_coins", "Levels", index}), 1);
        EXPECT_EQ(WarningsWith({"for_coins", "weight", index}), 1);
        EXPECT_EQ(Shown(award->coins), " 200");  // the coins are still won
    }
}

// Level 3 needs index 2, which a table of two weights lacks. The levels table still has it, so
// kills (3 + 40) and time (124 s / 60) are shown as usual.
TEST_F(LevelResults, ShortWeightTableOnlyCostsTheWeightLine) {
    ModeSelection::Current().mode_index = 2;
    levels->weight_safari = {210, 220};
    Open(3);
    EXPECT_EQ(award->weight->text, "old");
    EXPECT_EQ(WarningsWith({"for_coins", "weight_safari", "index 2"}), 1);
    EXPECT_EQ(Shown(award->kill), " 43");
    EXPECT_EQ(Shown(award->time), " 2.066667");
}

TEST_F(LevelResults, WinRestartsGameTimeAfterAFifthOfARealSecond) {
    for (bool win : {false, true}) {
        SCOPED_TRACE(win);
        award->win = win;
        Time::timeScale = 0;  // as the level flow leaves it under the panel
        Open(1);
        // Checked at 0.15 s and at 0.25 s, on either side of the fifth. Game time stands at 0
        // meanwhile, so a wait counted in game time would never end.
        RunFor(0.15);
        EXPECT_EQ(Time::timeScale, 0.0f);
        RunFor(0.1);
        EXPECT_EQ(Time::timeScale, win ? 1.0f : 0.0f);
    }
}

TEST_F(LevelResults, ForBannerSwitchesOnTheBannersAdTrigger) {
    GameObject* banner = GameObject::Create("banner_object", panel);
    auto* ads = banner->AddComponent<ShowAds>();
    // Only the component is off, while its object stays active, so the test sees for_banner enable
    // the component itself.
    ads->SetEnabled(false);
    award->banner_object = banner;
    Open(1);
    EXPECT_FALSE(ads->enabled());
    for_coins::instance->for_banner();
    EXPECT_TRUE(ads->enabled());
}

// A coin with a minimap icon and a pickup effect that counts its restarts.
class CoinPickup : public WorldFixture {
  protected:
    class Effect : public Component {
      public:
        void OnEnable() override { ++plays; }
        int plays = 0;
    };

    void SetUp() override {
        WorldFixture::SetUp();
        coin = GameObject::Create("coin_3");
        pickup = coin->AddComponent<Coins_pickup>();
        pickup->amount_ = 25;
        coin->AddComponent<MinimapItem>();
        GameObject* sparks = GameObject::Create("sparks");
        // Being enabled with its object counts as one play, so plays is already 1 when SetUp ends
        // and a pickup brings it to 2.
        effect = sparks->AddComponent<Effect>();
        pickup->paricles_ = sparks;
        Step();
    }

    // Calls the handler directly, so no physics step or overlap is needed. The tag is set before
    // the call because the handler decides by it.
    void Touch(const std::string& tag) {
        GameObject* other = GameObject::Create("toucher");
        other->tag = tag;
        pickup->OnTriggerEnter(*other->AddComponent<Collider>());
    }

    // A Ref, because tests ask whether the coin still exists and it has to read as empty once
    // destroyed. The plain pickup pointer must not be used after that.
    Ref<GameObject> coin;
    Coins_pickup* pickup = nullptr;
    Effect* effect = nullptr;
};

TEST_F(CoinPickup, AnythingButThePlayerLeavesTheCoin) {
    PrefsStore::Current().Set(Keys::TotalGold, 10);
    Touch("Enemy");
    Touch("Untagged");
    RunFor(1);
    ASSERT_TRUE(coin);
    EXPECT_NE(coin->GetComponent<MinimapItem>(), nullptr);
    EXPECT_EQ(PrefsStore::Current().Get(Keys::TotalGold), 10);
    EXPECT_EQ(effect->plays, 1);
    // The tag of whatever touches the coin is logged, even when nothing is collected.
    EXPECT_TRUE(Has(Lines(), "Enemy"));
}

TEST_F(CoinPickup, PlayerCollectsOnceAndTheCoinGoesATenthOfASecondLater) {
    PrefsStore::Current().Set(Keys::TotalGold, 10);
    Touch("Player");
    Touch("Player");  // still there until the delayed destroy
    // 10 + 25 once; the second touch adds nothing.
    EXPECT_EQ(PrefsStore::Current().Get(Keys::TotalGold), 35);
    EXPECT_EQ(PrefsStore::Current().Get(Keys::mycoins), 0);  // never part of the balance
    EXPECT_EQ(effect->plays, 2);
    Step();
    // The icon goes on the next frame, ahead of the coin itself.
    EXPECT_EQ(coin->GetComponent<MinimapItem>(), nullptr);
    RunFor(0.05);
    EXPECT_TRUE(coin);
    RunFor(0.1);
    EXPECT_FALSE(coin);
    auto lines = Lines();
    EXPECT_TRUE(Has(lines, "Player"));
    EXPECT_TRUE(Has(lines, "coins added---35"));
    EXPECT_TRUE(Has(lines, "total coins now---35"));
    EXPECT_TRUE(Has(lines, "coin_3"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "coins added---35"), 1);
}

TEST_F(CoinPickup, RunningTotalSaturatesAtIntMax) {
    // 25 more would pass the limit by 20, so the total has to stop there instead of wrapping to a
    // negative number.
    PrefsStore::Current().Set(Keys::TotalGold, INT_MAX - 5);
    Touch("Player");
    EXPECT_EQ(PrefsStore::Current().Get(Keys::TotalGold), INT_MAX);
}

}  // namespace
