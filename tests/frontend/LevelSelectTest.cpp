#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ads/ShowAds.h"
#include "frontend/LevelSelect.h"
#include "frontend/level_selection.h"
#include "frontend/moveScroll.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Screen.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/ScrollView.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "support/RecordingAds.h"
#include "support/SceneFixture.h"

namespace {

// Sets the stored highest level of a set.
void StoreLevel(int set, int level) {
    Preferences& p = Preferences::Instance();
    // Sets come in pairs, jungle then snow: 0 and 1 are deer, 2 and 3 dinosaur, 4 and 5 safari.
    // Any other number ends up in the last one.
    switch (set) {
        case 0:
            p.Level(level);
            break;
        case 1:
            p.Level_snow(level);
            break;
        case 2:
            p.Level_new(level);
            break;
        case 3:
            p.Level_new_snow(level);
            break;
        case 4:
            p.Level_safari(level);
            break;
        default:
            p.Level_safari_snow(level);
            break;
    }
}

class LevelList : public SceneFixture {
  protected:
    // The list of a set, with that set's stored level, built but not started.
    void Open(int set, int stored = 1) {
        ModeSelection::Current().mode_index = Selection::ModeOf(set);
        ModeSelection::Current().index_envirnment = Selection::EnvironmentOf(set);
        StoreLevel(set, stored);
        // Cleared just before the load, so Lines() holds only what this visit to the list logs.
        Debug::ClearCaptured();
        world().LoadNow(Scenes::kLevelSelect);
    }
    static LevelSelect& List() { return *LevelSelect::instance; }
    // Reads the count from the level table instead of fixing it here, so adding levels to a set
    // does not break the tests.
    static size_t Levels(int set) {
        return LevelContent::Load(AssetPath("levels.json")).sets[static_cast<size_t>(set)].size();
    }
    static std::string SetName(int set) {
        return LevelContent::kSetNames[static_cast<size_t>(set)];
    }
    // Child `i` of level button `level` of the set shown (the last child for -1).
    bool ChildShown(int set, int level, int i) {
        // Levels count from 1 and buttons from 0, hence the minus one. A level outside the list
        // would index past the vector.
        GameObject* b = List().Buttons(set)[static_cast<size_t>(level - 1)]->gameObject();
        const size_t index = i < 0 ? b->childCount() - 1 : static_cast<size_t>(i);
        return b->GetChild(index)->activeSelf();
    }
    // Child 1 of a button is its highlight. The result lists level numbers, not indices, and is
    // empty before a level is tapped.
    std::vector<int> Highlighted(int set) {
        std::vector<int> lit;
        for (int level = 1; level <= static_cast<int>(List().Buttons(set).size()); ++level)
            if (ChildShown(set, level, 1)) lit.push_back(level);
        return lit;
    }
    static std::string Scene() { return SceneManager::GetActiveScene().name; }
    static size_t Warns() { return Debug::Warnings().size(); }
};

// Each set's own list, with one button per level of its table, the marker on
// the stored level and everything above it locked; a set whose lock flag is off
// keeps every level playable.
TEST_F(LevelList, EachSetShowsItsLevelsLockedAboveTheStoredOne) {
    struct Case {
        int set;
        int stored;
        bool lockFlag;
        std::string line;
    };
    const std::vector<Case> cases = {
        {0, 1, true, "deer jungle mode"},   {1, 4, true, "deer snow mode"},
        {2, 1, true, "dino jungle mode"},   {3, 2, true, "dino snow mode"},
        {4, 3, true, "safari jungle mode"}, {5, 1, true, "safari snow mode"},
        {2, 3, false, "dino jungle mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SetName(c.set) + " at " + std::to_string(c.stored));
        Restart();
        Open(c.set, c.stored);
        if (!c.lockFlag) List().Locked_new = false;
        Step();
        const std::vector<std::string> lines{
            "mode_index" + std::to_string(Selection::ModeOf(c.set)),
            "index_envirnment" + std::to_string(Selection::EnvironmentOf(c.set)), "show banner",
            c.line};
        EXPECT_EQ(Lines(), lines);
        for (int set = 0; set < Selection::kSets; ++set)
            EXPECT_EQ(Shown("Canvas/" + SetName(set)), set == c.set) << SetName(set);
        const int levels = static_cast<int>(Levels(c.set));
        ASSERT_EQ(List().Buttons(c.set).size(), static_cast<size_t>(levels));
        ASSERT_GT(levels, c.stored);
        for (int level = 1; level <= levels; ++level) {
            const bool locked = c.lockFlag && level > c.stored;
            SCOPED_TRACE(level);
            EXPECT_EQ(List().Buttons(c.set)[static_cast<size_t>(level - 1)]->interactable, !locked);
            EXPECT_EQ(ChildShown(c.set, level, -1), locked);
            EXPECT_EQ(ChildShown(c.set, level, 2), level == c.stored);  // the marker
        }
        EXPECT_FALSE(Shown("select_btn"));
        EXPECT_FALSE(Shown("select_btn_auto"));
    }
}

// The opening scroll: to the end, back to the stored level, then the
// automatic play button, 4.6 s after the list opened.
TEST_F(LevelList, ScrollsToTheEndAndBackToTheStoredLevelThenOffersPlay) {
    for (int stored : {1, 3}) {
        SCOPED_TRACE(stored);
        Restart();
        Open(2, stored);
        auto* view = GameObject::Find("Canvas/dino_jungle")->GetComponent<ScrollView>();
        auto* mover = view->gameObject()->GetComponent<moveScroll>();
        // Each level past the first adds one factor to the scroll position: level 1 is at 0, level
        // 3 at twice the factor.
        const float target = stored == 1 ? 0.0f : mover->factor * static_cast<float>(stored - 1);
        std::ostringstream line;
        line << "scroll to " << target;
        // Checkpoints, in seconds since the start: 1.2 is on the way out, 2.3 at the right end,
        // 3.3 on the way back, 4.5 at rest on the target and 4.7 just past the arrival of the play
        // button.
        RunFor(0.2 + 1.0);
        EXPECT_GT(view->horizontalNormalizedPosition(), 0.5f);
        EXPECT_LT(view->horizontalNormalizedPosition(), 1.0f);
        RunFor(1.1);
        EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 1.0f);
        // The way back must not have been announced yet. The empty check comes first because
        // back() on an empty vector is undefined.
        EXPECT_TRUE(Lines().empty() || Lines().back() != line.str());
        RunFor(1.0);  // half way back
        // The mover's value is the goal, so it equals the target already while the view itself is
        // still travelling.
        EXPECT_EQ(mover->value, target);
        EXPECT_EQ(Lines().back(), line.str());
        EXPECT_GT(view->horizontalNormalizedPosition(), target + 0.05f);
        RunFor(1.2);
        EXPECT_NEAR(view->horizontalNormalizedPosition(), target, 1e-5f);
        EXPECT_FALSE(Shown("select_btn_auto"));
        RunFor(0.2);
        EXPECT_TRUE(Shown("select_btn_auto"));
        // The row slid with it: the stored level's button is inside the view.
        const Widget::Rect r = List().Buttons(2)[static_cast<size_t>(stored - 1)]->rect;
        const Widget::Rect v = view->rect;
        EXPECT_GE(r.x, v.x);
        EXPECT_LE(r.x + r.w, v.x + v.w);
        // At the right end the last level is the one inside the view.
        view->SetHorizontalNormalizedPosition(1.0f);
        const Widget::Rect last = List().Buttons(2).back()->rect;
        EXPECT_LE(last.x + last.w, view->rect.x + view->rect.w);
        // Together with the check above, this places the last button wholly in the right half of
        // the view, so the scroll neither stops short nor runs past the row.
        EXPECT_GT(last.x, view->rect.x + view->rect.w / 2);
    }
}

TEST_F(LevelList, TappingLevelThreeThenFiveHighlightsOnlyFiveAndPlaysIt) {
    GameObject* facade = SceneKit::Node("RecordingAds");
    facade->AddComponent<RecordingAds>();
    GameObject::DontDestroyOnLoad(facade);
    Open(2, 6);
    Step();
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click PlayLevel_3\n"), "");
    // The banner leaves the screen; the trigger stays on.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ads: HideSmallBannerEvent",
                                                 "ads: HideMediumBannerEvent"}));
    EXPECT_EQ(Highlighted(2), std::vector<int>{3});
    ASSERT_EQ(Run("click PlayLevel_5\n"), "");
    EXPECT_EQ(Highlighted(2), std::vector<int>{5});
    EXPECT_EQ(List().level_current, 5);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 5);
    EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
    EXPECT_TRUE(Shown("select_btn"));
    EXPECT_FALSE(Shown("select_btn_auto"));
    EXPECT_TRUE(GameObject::Find("canvas_for_ads")->GetComponent<ShowAds>()->enabled());

    // Play moves on to the gun shop at once, with the tapped level.
    ASSERT_EQ(Run("click select_btn\nframes 1\n"), "");
    EXPECT_EQ(Scene(), Scenes::GunSelection);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 5);
}

// The automatic Play shows on its timer also after a level was tapped; a tap
// on the manual Play, where the player sees it, still plays the tapped level,
// and no two buttons the player can use lie one over the other.
TEST_F(LevelList, ATapOnPlayAfterTheAutomaticButtonShowsPlaysTheTappedLevel) {
    PrefsStore::Current().Set(Keys::DinoUnlocked, 1);  // the automatic level: dinosaur 6
    Open(2, 6);
    ASSERT_EQ(Run("frames 1\nclick PlayLevel_3\nwait 5\n"), "");
    ASSERT_TRUE(Shown("select_btn"));
    ASSERT_TRUE(Shown("select_btn_auto"));

    std::vector<Button*> usable;
    for (Button* b : GameObject::FindObjectsOfType<Button>())
        if (b->gameObject()->activeInHierarchy() && b->interactable) usable.push_back(b);
    auto overlap = [](const Widget::Rect& a, const Widget::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (size_t i = 0; i < usable.size(); ++i)
        for (size_t j = i + 1; j < usable.size(); ++j)
            EXPECT_FALSE(overlap(usable[i]->rect, usable[j]->rect))
                << usable[i]->gameObject()->Path() << " over " << usable[j]->gameObject()->Path();

    // A press and release at the button's middle, as the window hands them on.
    const Widget::Rect r = List().select_btn->GetComponent<Button>()->rect;
    std::ostringstream tap;
    tap << "screen 1280 720\n"
        << "down 0 " << r.x + r.w / 2 << " " << r.y + r.h / 2 << "\nstep 0.016667\n"
        << "up 0 " << r.x + r.w / 2 << " " << r.y + r.h / 2 << "\nstep 0.016667\nframes 1\n";
    ASSERT_EQ(Run(tap.str()), "");
    EXPECT_EQ(Scene(), Scenes::GunSelection);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
}

// The automatic level: the newest mode opened, in the environment chosen,
// whatever mode the list shows.
TEST_F(LevelList, AutomaticPlayTakesTheNewestModesStoredLevel) {
    // Dinosaur is the first mode, deer the next and safari the newest. Safari counts only when
    // deer is open as well; otherwise the level from before is kept.
    struct Case {
        const char* what;
        int dino, deer, safari;
        int environment;
        int expected;  // CurrentLevel after play
    };
    // Stored: deer 4 / 5, dinosaur 6 / 7, safari 8 / 9 (jungle / snow).
    const std::vector<Case> cases = {
        {"dinosaur only, jungle", 1, 0, 0, 0, 6}, {"dinosaur only, snow", 1, 0, 0, 1, 7},
        {"deer open, jungle", 1, 1, 0, 0, 4},     {"deer open, snow", 1, 1, 0, 1, 5},
        {"all open, snow", 1, 1, 1, 1, 9},        {"safari without deer: unchanged", 1, 0, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Gives each set a different level, so the number that comes out tells which set was read.
        for (int set = 0; set < Selection::kSets; ++set) StoreLevel(set, 4 + set);
        auto& store = PrefsStore::Current();
        store.Set(Keys::DinoUnlocked, c.dino);
        store.Set(Keys::DeerUnlocked, c.deer);
        store.Set(Keys::SafariUnlocked, c.safari);
        // No set has 2 stored, so finding 2 afterwards proves that the level was left alone.
        GameManager::Instance().CurrentLevel = 2;
        // The player picked dinosaur hunting.
        Open(Selection::SetIndex(Selection::kDinosaur, c.environment).value(), 6 + c.environment);
        // Just past the 4.6 seconds after which the automatic button can be clicked. Open was
        // given the dinosaur level again because its default of 1 would have overwritten the one
        // stored in the loop.
        RunFor(4.7);
        Debug::ClearCaptured();
        ASSERT_EQ(Run("click select_btn_auto\nframes 1\n"), "");
        EXPECT_EQ(GameManager::Instance().CurrentLevel, c.expected);
        // A level that is taken is logged as a bare number; the case that changes nothing logs
        // nothing.
        EXPECT_EQ(Lines(), c.expected == 2 ? std::vector<std::string>{}
                                           : std::vector<std::string>{std::to_string(c.expected)});
        // The scene change is checked only after a wait here, while the play button after a tap
        // needs just one frame.
        ASSERT_EQ(Run("wait 2.5\n"), "");
        EXPECT_EQ(Scene(), Scenes::GunSelection);
    }
}

// Level numbers from the buttons and from the store are checked against the
// list: one warning and the step is skipped.
TEST_F(LevelList, LevelsOutsideTheListAreWarnedAboutAndSkipped) {
    Open(0, 2);
    Step();
    const int levels = static_cast<int>(Levels(0));
    GameManager::Instance().CurrentLevel = 2;
    // The value just below the first level, a negative one, and the value just past the last
    // level.
    for (int level : {0, -1, levels + 1}) {
        SCOPED_TRACE(level);
        const size_t before = Warns();
        List().PlayLevel(level);
        EXPECT_EQ(Warns(), before + 1);
        EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
        // Still 0, as before any tap: a refused level must leave the list as untouched as
        // GameManager.
        EXPECT_EQ(List().level_current, 0);
        EXPECT_FALSE(Shown("select_btn"));
        EXPECT_TRUE(Highlighted(0).empty());
    }

    // A stored level the list does not have: no marker, the automatic play
    // keeps the level it had.
    Restart();
    PrefsStore::Current().Set(Keys::DinoUnlocked, 1);
    // The count comes from set 0 but is used for set 2, and the expected message names it as the
    // number of entries, so both sets must have the same number of levels.
    Open(2, levels + 5);
    size_t before = Warns();
    Step();
    EXPECT_EQ(Warns(), before + 1);
    // The message gives an index, not a level: a stored level of levels + 5 is index levels + 4.
    EXPECT_EQ(Debug::Warnings().back(), "LevelSelect.LevelButtons index " +
                                            std::to_string(levels + 4) + " is out of range (" +
                                            std::to_string(levels) + " entries)");
    // Differs from the stored level, so a level that was taken over by mistake would show.
    GameManager::Instance().CurrentLevel = 3;
    before = Warns();
    List().ChooseLevel(1);
    EXPECT_EQ(Warns(), before + 1);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);

    // Free hunting has no list: one warning, nothing shown.
    Restart();
    // Set directly, because Open derives the mode from a set and free hunting has none.
    ModeSelection::Current().mode_index = Selection::kFreeHunting;
    before = Warns();
    world().LoadNow(Scenes::kLevelSelect);
    Step();
    EXPECT_EQ(Warns(), before + 1);
    for (int set = 0; set < Selection::kSets; ++set) EXPECT_FALSE(Shown("Canvas/" + SetName(set)));
}

TEST_F(LevelList, BackGoesToTheModeScreenAndTheBalanceShows) {
    PrefsStore::Current().Set(Keys::mycoins, 1200);
    Open(0);
    Step();
    EXPECT_EQ(Inspect("coins"), "@ Canvas/coins active=1 text=' 1200'");
    ASSERT_EQ(Run("click BackBtn\nframes 1\n"), "");
    EXPECT_EQ(Scene(), Scenes::ModeSelection);
}

// The plain deer jungle list, on a small screen of its own.
class PlainLevelList : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        world().LoadNow(Scenes::kLevelSelect);  // a scene to move on from (index 3)
        // Removes the scene's own list and canvas, so only the screen built below reacts in these
        // tests. The Step after it runs a frame before the new objects are made.
        for (auto* o : {GameObject::Find("LevelSelect"), GameObject::Find("Canvas")})
            GameObject::Destroy(o);
        Step();
        GameObject* screen = GameObject::Create("levels");
        // Inactive while it is built, so the list does not start before its buttons, overlay and
        // label are filled in. The test activates it once the store is ready.
        screen->SetActive(false);
        list = screen->AddComponent<level_selection>();
        for (int level = 1; level <= 4; ++level) {
            GameObject* b = GameObject::Create("PlayLevel_" + std::to_string(level), screen);
            // Becomes child 0 of the button, which is where the test looks for the mark of an open
            // level.
            GameObject::Create("open", b);
            list->LevelButtons.emplace_back(b->AddComponent<Button>());
        }
        load = GameObject::Create("Load_Screen", screen);
        load->SetActive(false);
        list->Load_Screen = load;
        list->coins = GameObject::Create("coins", screen)->AddComponent<Text>();
        root = screen;
    }
    level_selection* list = nullptr;
    GameObject* load = nullptr;
    GameObject* root = nullptr;
};

TEST_F(PlainLevelList, LocksAboveTheDeerJungleLevelAndPlaysAfterThreeSeconds) {
    Preferences::Instance().Level(2);
    PrefsStore::Current().Set(Keys::mycoins, 40);
    // Frozen time and a locked cursor stand for arriving from a paused hunt; the list has to undo
    // both when it starts.
    Time::timeScale = 0.0f;
    Cursor::lockState = CursorLockMode::Locked;
    root->SetActive(true);
    Step();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_EQ(list->coins->text, " 40");
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // k counts from 0, so with level 2 stored the buttons at 0 and 1 are open and those at 2
        // and 3 are not.
        EXPECT_EQ(list->LevelButtons[static_cast<size_t>(k)]->interactable, k < 2);
        EXPECT_EQ(
            list->LevelButtons[static_cast<size_t>(k)]->gameObject()->GetChild(0)->activeSelf(),
            k < 2);
    }

    const size_t before = Debug::Warnings().size();
    // There are four buttons, so 5 is the first level outside the list.
    list->PlayLevel(5);
    EXPECT_EQ(Debug::Warnings().size(), before + 1);
    EXPECT_FALSE(load->activeSelf());

    list->PlayLevel(2);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
    EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
    EXPECT_TRUE(load->activeSelf());
    // Brackets the three seconds: still on the list at 2.9, in the gun shop at 3.1.
    RunFor(2.9);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kLevelSelect);
    RunFor(0.2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, Scenes::kGunSelection);
}

}  // namespace
