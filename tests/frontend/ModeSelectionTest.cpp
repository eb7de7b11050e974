/*
 * Opens the mode selection screen on chosen level progress and checks what is unlocked, which
 * panels and buttons show, what is logged and which scene follows. The tests share one path:
 * progress goes into the preferences, the scene is loaded and stepped, short scripts tap buttons,
 * and results are read back from the current selection, the key store and the captured log.
 * Progress must be stored before the scene loads, since the opening itself logs and stores
 * unlocks. Panels and scene changes arrive at least a frame after the click, so scripts add frames
 * before looking at them.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ads/ShowAds.h"
#include "frontend/env_unlock.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "state/ModeSelection.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "support/RecordingAds.h"
#include "support/SceneFixture.h"

namespace {

// Stored level for each hunting ground: level is deer, level_new is dinosaur, and the _snow fields
// are the snow side of each. Some tests fill it by position, so the field order matters: {15, 1,
// 15, 1, 10, 1} means deer jungle 15, dinosaur jungle 15, safari jungle 10 and all snow at 1.
struct Progress {
    int level = 1, level_snow = 1, level_new = 1, level_new_snow = 1, safari = 1, safari_snow = 1;
};

class ModeScreen : public SceneFixture {
  protected:
    // All six levels are written, defaults included, so the screen opens on exactly this progress
    // and not on levels stored earlier. The step afterwards gives the new scene its first frame.
    void Open(const Progress& p = {}) {
        Preferences& prefs = Preferences::Instance();
        prefs.Level(p.level);
        prefs.Level_snow(p.level_snow);
        prefs.Level_new(p.level_new);
        prefs.Level_new_snow(p.level_new_snow);
        prefs.Level_safari(p.safari);
        prefs.Level_safari_snow(p.safari_snow);
        world().LoadNow(Scenes::kModeSelection);
        Step();
    }
    static int Key(const PrefKey<int>& key) { return PrefsStore::Current().Get(key); }
    // The path must name an existing object that has a Button, because neither lookup result is
    // tested before use.
    static Button& ButtonAt(const std::string& path) {
        return *GameObject::Find(path)->GetComponent<Button>();
    }
    // Interactable with its lock hidden.
    bool Unlocked(const std::string& button) {
        // Both signs must agree: a button that reacts while its lock still shows counts as locked.
        // The lock has to stay child 0 of the button for this to work.
        return ButtonAt(button).interactable &&
               !GameObject::Find(button)->GetChild(0)->activeSelf();
    }
    // Which of the six environment buttons are on, the panel shown or not.
    std::vector<int> EnvShown() {
        // Reads each button's own active flag and not its state in the hierarchy, so a closed
        // panel does not turn the answer into an empty list. Indices come out ascending, which
        // lets tests compare with pairs such as {2, 3}.
        std::vector<int> shown;
        for (int i = 0; i < 6; ++i)
            if (ModeSelection::instance->All_Env[static_cast<size_t>(i)]->activeSelf())
                shown.push_back(i);
        return shown;
    }
    static ModeSelection& Selection() { return *ModeSelection::instance; }
    std::string Scene() const { return SceneManager::GetActiveScene().name; }
};

// The unlock table on the stored progress, and what each step writes to the log.
TEST_F(ModeScreen, ProgressOpensModesAndSnowEnvironments) {
    // One row of the table. The unlocked flags are 0 or 1 so they can be compared directly with
    // the stored keys. The first panel line is the dinosaur jungle level, so level_new = 10 gives
    // "10" and the safari row, which leaves it at 1, gives "1".
    struct Case {
        const char* what;
        Progress progress;
        std::vector<int> unlocked;  // Deer, Safari, Free, DinoSnow, DeerSnow, SafariSnow
        std::vector<std::string> screenLines, panelLines;
    };
    const std::vector<Case> cases = {
        {"clean store", {}, {0, 0, 0, 0, 0, 0}, {}, {"1"}},
        {"dinosaur jungle 10",
         {.level_new = 10},
         {0, 0, 0, 1, 0, 0},
         {},
         {"10", "dino snow mode unlocked"}},
        {"dinosaur jungle 15",
         {.level_new = 15},
         {1, 0, 0, 1, 0, 0},
         {"deer to be unlocked"},
         {"15", "dino snow mode unlocked"}},
        // Either environment opens the next mode; only the jungle opens snow.
        {"dinosaur snow 15, jungle 3",
         {.level_new = 3, .level_new_snow = 15},
         {1, 0, 0, 0, 0, 0},
         {"deer to be unlocked"},
         {"3"}},
        {"all sets at 15",
         {15, 15, 15, 15, 15, 15},
         {1, 1, 1, 1, 1, 1},
         {"deer to be unlocked", "safari to be unlocked", "free to be unlocked"},
         {"15", "dino snow mode unlocked", "deer snow mode unlocked", "safari snow mode unlocked"}},
        {"safari jungle 10 opens safari snow, 9 deer does not",
         {.level = 9, .safari = 10},
         {0, 0, 0, 0, 0, 1},
         {},
         {"1", "safari snow mode unlocked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting over keeps rows independent: the row with all sets at 15 stores every unlock,
        // and the row after it expects deer, safari and free to be shut again.
        Restart();
        Time::timeScale = 0.0f;  // as a frozen level leaves it
        Open(c.progress);
        EXPECT_EQ(Time::timeScale, 1.0f);
        // The screen's lines, then its ads canvas's.
        std::vector<std::string> screen = c.screenLines;
        screen.push_back("show banner");
        EXPECT_EQ(Lines(), screen);
        // Dinosaur hunting is open from the start, so this key is 1 in every row, the clean store
        // included.
        EXPECT_EQ(Key(Keys::DinoUnlocked), 1);
        EXPECT_EQ(Unlocked("Canvas/modes/jungle_mode"), c.unlocked[0] == 1);
        EXPECT_EQ(Unlocked("Canvas/modes/safarimode"), c.unlocked[1] == 1);
        EXPECT_EQ(Unlocked("Canvas/modes/freemode"), c.unlocked[2] == 1);

        // The snow rows are tested when the environment panel appears.
        Debug::ClearCaptured();
        // The capture was emptied just before, so the lines compared next come from showing the
        // panel and from this one frame.
        ModeSelection::instance->env_panel->SetActive(true);
        Step();
        EXPECT_EQ(Lines(), c.panelLines);
        EXPECT_FALSE(Shown("Canvas/modes"));
        // Odd button numbers are the snow side. Mode 1, for example, checks envirment_3 against
        // unlocked[4], which is DeerSnow.
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_EQ(Unlocked("Canvas/env_panel/envirment_" + std::to_string(mode * 2 + 1)),
                      c.unlocked[static_cast<size_t>(3 + mode)] == 1)
                << "snow of mode pair " << mode;
        // Collected in the same order as the unlocked column, so a single comparison covers all
        // six keys. This must follow the showing of the panel, which is when the snow unlocks are
        // decided.
        const std::vector<int> keys{Key(Keys::DeerUnlocked),     Key(Keys::SafariUnlocked),
                                    Key(Keys::FreeUnlocked),     Key(Keys::DinoSnowUnlocked),
                                    Key(Keys::DeerSnowUnlocked), Key(Keys::SafariSnowUnlocked)};
        EXPECT_EQ(keys, c.unlocked);
        // No step follows: the mode list has to come back within the call that hides the panel.
        ModeSelection::instance->env_panel->SetActive(false);
        EXPECT_TRUE(Shown("Canvas/modes"));
    }
}

// The automatic continue buttons: the mode last opened, its environment pair,
// then snow once its jungle reached level 10 while the next mode's snow is shut.
TEST_F(ModeScreen, AutomaticModeAndEnvironment) {
    // Mode numbers do not follow the order of the environment buttons: mode 0 is deer with pair
    // {2, 3}, mode 1 is dinosaur with {0, 1}, and mode 2 is safari with {4, 5}. The environment is
    // 0 for jungle and 1 for snow within the pair.
    struct Case {
        const char* what;
        Progress progress;
        int mode;
        std::vector<int> pair;
        int environment;
    };
    // The level that counts is that of the mode chosen. With dinosaur jungle at 15 and deer jungle
    // at 9, deer is the mode and its 9 is below 10, so the environment stays 0; at deer jungle 10
    // it becomes 1.
    const std::vector<Case> cases = {
        {"clean store", {}, 1, {0, 1}, 0},
        {"dinosaur jungle 10", {.level_new = 10}, 1, {0, 1}, 1},
        {"deer open, deer jungle 9", {.level = 9, .level_new = 15}, 0, {2, 3}, 0},
        {"deer open, deer jungle 10", {.level = 10, .level_new = 15}, 0, {2, 3}, 1},
        {"safari open, safari jungle 10",
         {.level = 15, .level_new = 15, .safari = 10},
         2,
         {4, 5},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Open(c.progress);
        EXPECT_TRUE(Shown("mode_select_btn_auto"));
        EXPECT_FALSE(Shown("mode_select_btn"));
        // Run returns an empty string when the whole script went through and a message when a step
        // failed, for example a click on a locked button. ASSERT stops the test here, as later
        // checks depend on the click.
        ASSERT_EQ(Run("click mode_select_btn_auto\n"), "");
        EXPECT_FALSE(Shown("env_panel")) << "shown a frame later";
        ASSERT_EQ(Run("frames 1\n"), "");
        EXPECT_TRUE(Shown("env_panel"));
        EXPECT_FALSE(Shown("env_free_mode"));
        EXPECT_EQ(Selection().mode_index, c.mode);
        EXPECT_EQ(EnvShown(), c.pair);
        EXPECT_TRUE(Shown("env_select_btn_auto"));
        Debug::ClearCaptured();
        ASSERT_EQ(Run("click env_select_btn_auto\nframes 1\n"), "");
        // The three snow keys, then the level list's mode, environment, its
        // banner and set.
        EXPECT_EQ(Lines().size(), 7u);
        EXPECT_EQ(Selection().index_envirnment, c.environment);
        EXPECT_EQ(Scene(), Scenes::LevelSelect);
    }
    // Deer snow open while dinosaur is chosen by hand: jungle stays.
    Restart();
    // Dinosaur jungle at 15 is past the 10 that would pick snow, but deer jungle at 10 has opened
    // the next mode's snow, so the automatic button falls back to environment 0.
    Open({.level = 10, .level_new = 15});
    ASSERT_EQ(Run("click mode_select_1\nclick mode_select_btn\nframes 1\n"
                  "click env_select_btn_auto\nframes 1\n"),
              "");
    EXPECT_EQ(Selection().mode_index, 1);
    EXPECT_EQ(Selection().index_envirnment, 0);
}

// The player's own choices: a mode shows its pair, an environment its
// highlight and the manual continue, which opens the level list.
TEST_F(ModeScreen, ManualChoiceOpensTheLevelList) {
    // The recorder is made before the screen opens and kept across scene loads, because Open loads
    // a scene and would otherwise take it away. The "ads:" lines expected further down come from
    // it.
    GameObject* facade = SceneKit::Node("RecordingAds");
    facade->AddComponent<RecordingAds>();
    GameObject::DontDestroyOnLoad(facade);
    // These levels open deer and safari as well as the snow side of all three hunting modes, so
    // the buttons clicked below can be pressed.
    Open({15, 1, 15, 1, 10, 1});
    struct Tap {
        const char* button;
        int mode;
        std::vector<int> pair;
    };
    // The order matters: safari is tapped last, and the rest of the test relies on mode 2 and pair
    // {4, 5} being the current choice.
    for (const Tap& t : std::vector<Tap>{
             {"mode_select_1", 1, {0, 1}}, {"jungle_mode", 0, {2, 3}}, {"safarimode", 2, {4, 5}}}) {
        SCOPED_TRACE(t.button);
        Debug::ClearCaptured();
        ASSERT_EQ(Run(std::string("click ") + t.button + "\n"), "");
        EXPECT_EQ(Lines(), std::vector<std::string>{"mode" + std::to_string(t.mode)});
        EXPECT_EQ(Selection().mode_index, t.mode);
        EXPECT_EQ(EnvShown(), t.pair);
        EXPECT_TRUE(Shown("mode_select_btn"));
        EXPECT_FALSE(Shown("mode_select_btn_auto"));
    }
    ASSERT_EQ(Run("click mode_select_btn\nframes 1\n"), "");
    ASSERT_TRUE(Shown("env_panel"));
    EXPECT_EQ(EnvShown(), (std::vector<int>{4, 5}));
    auto* ads = GameObject::Find("canvas_ads_off")->GetComponent<ShowAds>();
    // Tested again after the environment taps: choosing an environment sends two hide events, but
    // the component itself must stay enabled.
    EXPECT_TRUE(ads->enabled());
    Debug::ClearCaptured();
    ASSERT_EQ(Run("click envirment_5\n"), "");
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"ads: HideSmallBannerEvent", "ads: HideMediumBannerEvent"}))
        << "its banner hidden";
    EXPECT_EQ(Selection().index_envirnment, 1);
    EXPECT_TRUE(Shown("envirment_5/selected"));
    // A second choice replaces the first, so the highlight has to leave envirment_5 as envirment_4
    // gains it.
    ASSERT_EQ(Run("click envirment_4\n"), "");
    EXPECT_EQ(Selection().index_envirnment, 0);
    EXPECT_FALSE(Shown("envirment_5/selected"));
    EXPECT_TRUE(Shown("envirment_4/selected"));
    EXPECT_TRUE(ads->enabled()) << "hidden, not switched off";
    EXPECT_TRUE(Shown("env_select_btn"));
    EXPECT_FALSE(Shown("env_select_btn_auto"));
    ASSERT_EQ(Run("click env_select_btn\nframes 1\n"), "");
    EXPECT_EQ(Scene(), Scenes::LevelSelect);
    // Read after the level list has loaded, which shows that the choices survive the scene change
    // and that the last environment tapped, 0, wins over the earlier 1.
    EXPECT_EQ(Selection().mode_index, 2);
    EXPECT_EQ(Selection().index_envirnment, 0);
    EXPECT_FALSE(Selection().free_mode);
}

// Each mode button shows the pair of environments named after it.
TEST_F(ModeScreen, EachEnvironmentButtonIsNamedForItsMode) {
    Open();
    // Listed by button index: the pair number times two, plus one for snow, so index 3 is "Deer
    // Snow".
    const char* names[] = {"Dinosaur Jungle", "Dinosaur Snow", "Deer Jungle",
                           "Deer Snow",       "Safari Jungle", "Safari Snow"};
    for (int i = 0; i < 6; ++i) {
        // The true argument includes inactive objects. It is needed because the environment panel
        // is still closed at this point.
        auto* label =
            ModeSelection::instance->All_Env[static_cast<size_t>(i)]->GetComponentInChildren<Text>(
                true);
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->text, names[i]) << i;
    }
}

// Mode 3 takes its own route: continue opens the variant panel in place of the environment panel,
// and picking a variant sets free_mode and its index, then loads the gun selection without passing
// the level list.
TEST_F(ModeScreen, FreeHuntingVariantGoesToTheGunShop) {
    Open({15, 1, 15, 1, 15, 1});
    ASSERT_EQ(Run("click freemode\nclick mode_select_btn\nframes 1\n"), "");
    EXPECT_TRUE(Shown("env_free_mode"));
    EXPECT_FALSE(Shown("env_panel"));
    ASSERT_EQ(Run("click free_mode_indexe_3\n"), "");
    EXPECT_EQ(Scene(), Scenes::ModeSelection) << "a frame later";
    ASSERT_EQ(Run("frames 1\n"), "");
    EXPECT_EQ(Scene(), Scenes::GunSelection);
    EXPECT_EQ(Selection().mode_index, 3);
    EXPECT_EQ(Selection().free_mode_index, 3);
    EXPECT_TRUE(Selection().free_mode);
}

TEST_F(ModeScreen, LockedModeSaysHowToOpenItAndCoinsAndBackWork) {
    PrefsStore::Current().Set(Keys::mycoins, 350);
    Open();
    // The locked button itself refuses the click. The explanation comes from message_0, the object
    // on top of it, which is clicked next.
    EXPECT_NE(Run("click jungle_mode\n"), "") << "locked";
    ASSERT_EQ(Run("click jungle_mode/message_0\nframes 1\n"), "");
    EXPECT_EQ(Inspect("unlock_text"),
              "@ Canvas/unlock_text active=1 "
              "text=' Reach level 15 of dinosaur hunting to unlock deer hunting'");
    EXPECT_EQ(Inspect("Canvas/coins"), "@ Canvas/coins active=1 text=' 350'");
    ASSERT_EQ(Run("click back_btn\n"), "");
    EXPECT_EQ(Scene(), Scenes::ModeSelection) << "a frame later";
    ASSERT_EQ(Run("frames 2\n"), "");
    EXPECT_EQ(Scene(), Scenes::MainMenu);
}

// A locked mode shows its name with a lock over the whole button and a line
// of its own for "Locked", so no two texts on it share a line; a tap anywhere
// on it says how to open it. Opened, the lock goes and the name stays.
TEST_F(ModeScreen, LockedModeShowsItsNameApartUnderALock) {
    // The line a shown text is drawn on: one line, centred in its rectangle.
    struct Line {
        std::string text;
        float top, bottom;
    };
    auto lines = [](GameObject* button) {
        std::vector<Line> found;
        for (Text* t : button->GetComponentsInChildren<Text>())
            if (t->gameObject()->activeInHierarchy() && !t->text.empty()) {
                // A text with y = 100, height 60 and font size 20 has its middle at 130 and so
                // takes up 120 to 140. Hidden and empty texts are left out, since they draw
                // nothing.
                const float middle = t->rect.y + t->rect.h / 2;
                const float half = static_cast<float>(t->fontSize) / 2;
                found.push_back({t->text, middle - half, middle + half});
            }
        return found;
    };
    const std::vector<std::pair<std::string, std::string>> modes = {
        {"jungle_mode", "Deer Hunting"},
        {"safarimode", "Safari Hunting"},
        {"freemode", "Free Hunting"},
    };
    Open();
    for (const auto& [name, caption] : modes) {
        SCOPED_TRACE(name);
        GameObject* mode = GameObject::Find("Canvas/modes/" + name);
        const Widget::Rect r = mode->GetComponent<Button>()->rect;
        EXPECT_FALSE(mode->GetComponent<Button>()->interactable);
        GameObject* lock = mode->GetChild(0);
        ASSERT_TRUE(lock->activeSelf());
        // One lock image with exactly the button's rectangle is enough; other images under the
        // lock may have different sizes.
        bool covered = false;
        for (Image* image : lock->GetComponentsInChildren<Image>())
            covered =
                covered || (image->sprite == "lock" && image->rect.x == r.x &&
                            image->rect.y == r.y && image->rect.w == r.w && image->rect.h == r.h);
        EXPECT_TRUE(covered) << "a lock drawn over the whole button";
        const std::vector<Line> shown = lines(mode);
        std::vector<std::string> texts;
        for (const Line& l : shown) texts.push_back(l.text);
        // The lock is the button's first child, so its text is found before the caption.
        EXPECT_EQ(texts, (std::vector<std::string>{"Locked", caption}));
        // Compares each pair of texts once. Lines that just touch, one ending where the next
        // begins, do not count as overlapping.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_TRUE(shown[i].bottom <= shown[j].top || shown[j].bottom <= shown[i].top)
                    << shown[i].text << " is drawn over " << shown[j].text;

        // The pointer on the name: the lock takes the tap.
        std::ostringstream tap;
        // Aims at the centre of the button with raw pointer events instead of a click by name, so
        // the screen decides which object under the pointer receives the tap. Pressing and
        // releasing are each followed by a step of about a sixtieth of a second.
        const float x = r.x + r.w / 2, y = r.y + r.h / 2;
        tap << "screen 1280 720\ndown 0 " << x << " " << y << "\nstep 0.016667\nup 0 " << x << " "
            << y << "\nstep 0.016667\n";
        ASSERT_EQ(Run(tap.str()), "");
        EXPECT_NE(GameObject::Find("Canvas/unlock_text")->GetComponent<Text>()->text.find("unlock"),
                  std::string::npos);
        // Emptied so that the next mode's check cannot pass on the message this one left behind.
        GameObject::Find("Canvas/unlock_text")->GetComponent<Text>()->text.clear();
    }

    Restart();
    Progress open;
    open.level_new = 15;  // deer hunting opens
    Open(open);
    GameObject* deer = GameObject::Find("Canvas/modes/jungle_mode");
    EXPECT_FALSE(deer->GetChild(0)->activeSelf());
    std::vector<std::string> texts;
    for (const Line& l : lines(deer)) texts.push_back(l.text);
    // The lock is inactive now, so its "Locked" text is skipped and the name is all that remains.
    EXPECT_EQ(texts, std::vector<std::string>{"Deer Hunting"});
}

// Mode and variant numbers from scene data or a stored selection are checked:
// one warning, the step skipped.
TEST_F(ModeScreen, OutOfRangeNumbersAreWarnedAndSkipped) {
    Open();
    ModeSelection& ms = Selection();
    // Searches inactive objects too, as the environment panel has not been opened.
    auto* envs = GameObject::FindObjectOfType<env_unlock>(true);
    // Warnings are counted from here, so those logged while opening the screen do not affect the
    // result.
    const size_t before = Debug::Warnings().size();
    // Three bad numbers through three entry points, one of them negative, must add exactly three
    // warnings and change nothing: the mode keeps its opening value 0 and all six environments
    // stay on.
    ms.mode_select(7);
    ms.free_mode_indexe(6);
    envs->deer_selection(-1);
    EXPECT_EQ(ms.mode_index, 0);
    EXPECT_FALSE(ms.free_mode);
    EXPECT_EQ(EnvShown(), (std::vector<int>{0, 1, 2, 3, 4, 5})) << "nothing hidden";
    EXPECT_EQ(Debug::Warnings().size(), before + 3);

    // Writing the field directly goes around the check in mode_select, so the number has to be
    // checked again where it is used.
    ms.mode_index = 9;  // e.g. written by a later scene
    ms.envment_panel_show(0);
    // Two frames give the delayed panel time to appear if it were going to; the count must still
    // rise by just one.
    Step(2);
    EXPECT_EQ(Debug::Warnings().size(), before + 4);
    EXPECT_EQ(Debug::Warnings().back(),
              "ModeSelection.envment_panel_show: mode 9 is out of range (0 to 3); ignored");
    EXPECT_FALSE(Shown("env_panel"));
    EXPECT_FALSE(Shown("env_free_mode"));
    EXPECT_EQ(Scene(), Scenes::ModeSelection);
}

// The selection outlives its screen; a new visit registers a new one.
TEST_F(ModeScreen, EachVisitRegistersAFreshSelection) {
    Open({.level_new = 15});
    ASSERT_EQ(Run("click jungle_mode\nclick mode_select_btn\nframes 1\nclick envirment_2\n"
                  "click env_select_btn\nframes 1\n"),
              "");
    // Kept to compare addresses after the second visit and not dereferenced, so it does not matter
    // whether the first selection still exists by then.
    ModeSelection* first = ModeSelection::instance.get();
    EXPECT_EQ(ModeSelection::Current().mode_index, 0);
    world().LoadNow(Scenes::kModeSelection);
    Step();
    EXPECT_NE(ModeSelection::instance.get(), first);
    ASSERT_EQ(Run("click mode_select_btn_auto\nframes 1\n"), "");
    // A fresh selection already starts at mode 0 with all six environments on, so it is the pair
    // {2, 3} on the next line that shows deer was really chosen again, from the stored dinosaur
    // level 15.
    EXPECT_EQ(ModeSelection::Current().mode_index, 0);
    EXPECT_EQ(EnvShown(), (std::vector<int>{2, 3}));
}

}  // namespace
