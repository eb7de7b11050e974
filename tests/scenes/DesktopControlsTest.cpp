// A level played with a desktop's mouse and keys: the HUD's buttons have keys
// and a strip names them, the touch stick is not shown in a window, the zoom
// slider follows the gun's zoom, Start waits for the instruction panel, the
// tutorial keeps clear of the cut-scene's caption and the banner of the hunt
// covers nothing the player reads or presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/Gameplay_Manager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/kits/GunBase.h"
#include "platform/services/Application.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/MenuChoices.h"
#include "state/PrefsKeys.h"
#include "support/SceneFixture.h"

namespace {

bool Overlap(const Widget::Rect& a, const Widget::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string PathOf(const GameObject* o) {
    std::string path = o->name;
    for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// What a player reads or presses: shown buttons, sliders and texts with
// something to read (a button's own caption goes with its button).
std::vector<const Widget*> ShownControlsAndTexts() {
    std::vector<const Widget*> out;
    for (Widget* w : GameObject::FindObjectsOfType<Widget>()) {
        if (!w->enabled() || !w->gameObject()->activeInHierarchy()) continue;
        if (auto* text = dynamic_cast<Text*>(w)) {
            const GameObject* parent = w->gameObject()->parent();
            const bool caption = parent && parent->GetComponent<Button>();
            if (!caption && text->text.find_first_not_of(' ') != std::string::npos)
                out.push_back(w);
        } else if (dynamic_cast<Button*>(w) || dynamic_cast<Slider*>(w)) {
            out.push_back(w);
        }
    }
    return out;
}

// "rect=X,Y,W,H" of an inspect line.
bool RectOf(const std::string& line, Widget::Rect& r) {
    const auto at = line.find(" rect=");
    if (at == std::string::npos) return false;
    char comma = 0;
    std::istringstream in(line.substr(at + 6));
    in >> r.x >> comma >> r.y >> comma >> r.w >> comma >> r.h;
    return static_cast<bool>(in);
}

class DesktopControls : public SceneFixture {
  protected:
    Gameplay_Manager* Hud() { return Gameplay_Manager::instance.get(); }
    GunBase* Gun() { return Hud()->gun->GetComponentInChildren<GunBase>(true); }
    template <class W>
    W* Find(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        return o ? o->GetComponent<W>() : nullptr;
    }
    int Count(const std::string& line) {
        const auto lines = Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // A window's key: down for a frame, then up.
    static std::string Key(const std::string& key) {
        return "key " + key + " 1\nstep 0.016667\nkey " + key + " 0\nstep 0.016667\n";
    }
};

TEST_F(DesktopControls, EachHudKeyRunsItsButtonsHandler) {
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    ASSERT_TRUE(Hud());

    // N: night vision on, off, on, logging the press count as the button does.
    Debug::ClearCaptured();
    ASSERT_EQ(Run(Key("N")), "");
    EXPECT_TRUE(Hud()->night_pressed);
    EXPECT_EQ(Count("1"), 1);
    ASSERT_EQ(Run(Key("N")), "");
    EXPECT_FALSE(Hud()->night_pressed);
    EXPECT_EQ(Count("2"), 1);
    ASSERT_EQ(Run(Key("N")), "");
    EXPECT_TRUE(Hud()->night_pressed);

    // M and B toggle: the off button while on, the on button while off.
    ASSERT_EQ(AudioListener::volume(), 1.0f);
    ASSERT_EQ(Run(Key("M")), "");
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    ASSERT_EQ(Run(Key("M")), "");
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    ASSERT_TRUE(MenuChoices::sound_pressd);
    ASSERT_EQ(Run(Key("B")), "");
    EXPECT_FALSE(MenuChoices::sound_pressd);
    ASSERT_EQ(Run(Key("B")), "");
    EXPECT_TRUE(MenuChoices::sound_pressd);

    // G gives up: the button's line, then the failed panel.
    ASSERT_EQ(Run(Key("G") + "wait 1\n"), "");
    EXPECT_EQ(Count("level fail"), 1);
    EXPECT_TRUE(Shown("LevelFailed"));
}

TEST_F(DesktopControls, HudKeysDoNothingWhileTheirButtonsAreNotThere) {
    // Before Start the cut-scene hides the HUD, buttons and all.
    Play(1, 0, 1);
    ASSERT_EQ(Run("frames 1\nclick HideInstruction\nclick skip_taturial\nwait 1\n" + Key("N") +
                  Key("G") + Key("M")),
              "");
    EXPECT_FALSE(Hud()->night_pressed);
    EXPECT_EQ(Count("level fail"), 0);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(Shown("LevelFailed"));
}

TEST_F(DesktopControls, KeyHintsNameEveryKeyAndCoverNothing) {
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel + std::string("frames 2\n")), "");
    auto* hints = Find<Text>("Canvas/Hud/key_hints");
    ASSERT_TRUE(hints);
    EXPECT_TRUE(hints->gameObject()->activeInHierarchy());
    for (const char* key :
         {"W A S D", "Shift", "Space", "right button", "wheel", "Z X C V", "R reload", "Q gun",
          "N night", "G give up", "M music", "B sound", "Esc pause"})
        EXPECT_NE(hints->text.find(key), std::string::npos) << key;
    for (const Widget* w : ShownControlsAndTexts()) {
        if (w == hints) continue;
        EXPECT_FALSE(Overlap(hints->rect, w->rect)) << PathOf(w->gameObject());
    }
}

TEST_F(DesktopControls, TheTouchStickShowsOnlyWithoutAWindow) {
    struct Case {
        bool window;
        bool freeSafari;
        bool stickShown;
    } cases[] = {
        {false, false, true},  // headless, as ever
        {true, false, false},
        {true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window ? "window" : "headless") +
                     (c.freeSafari ? ", free safari" : ", dinosaur level"));
        Restart();
        Application::headless = !c.window;
        if (c.freeSafari) {
            PlayFree(4);
            ASSERT_EQ(Run("frames 1\nclick HideInstruction_1\nclick skip_taturial\nwait 1\n"
                          "click start_game\nframes 2\n"),
                      "");
        } else {
            Play(1, 0, 1);
            ASSERT_EQ(Run(kStartLevel + std::string("frames 2\n")), "");
        }
        EXPECT_TRUE(Shown("Canvas/Hud"));
        EXPECT_EQ(Shown("Canvas/Hud/joy_stick"), c.stickShown);
    }
}

// In a window the pause dialog takes every press, so the sensitivity is set
// there.
TEST_F(DesktopControls, WhilePausedTheSensitivitySliderTakesThePointer) {
    Application::headless = false;
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel + Key("Escape")), "");
    ASSERT_TRUE(Shown("pause_panel"));
    Slider* sensitivity = Hud()->senstvit_slider.Get();
    ASSERT_TRUE(sensitivity);
    EXPECT_TRUE(sensitivity->gameObject()->activeInHierarchy());
    EXPECT_EQ(sensitivity->value(), 2.0f);
    // A press at the slider's right end, as the freed pointer gives it.
    const auto& r = sensitivity->rect;
    const std::string at = std::to_string(static_cast<int>(r.x + r.w - 2)) + " " +
                           std::to_string(static_cast<int>(r.y + r.h / 2));
    ASSERT_EQ(Run("pointer " + at + "\ndown 0 " + at + "\nstep 0.016667\nup 0 " + at +
                  "\nstep 0.016667\n"),
              "");
    EXPECT_GT(sensitivity->value(), 4.9f);
    EXPECT_EQ(Gun()->MouseSensitive, sensitivity->value());
    EXPECT_EQ(PrefsStore::Current().Get(Keys::slider_value), sensitivity->value());
    EXPECT_EQ(Count("pointer: fire"), 0);
}

TEST_F(DesktopControls, TheZoomSliderFollowsTheWheelAndTheRightButtonQuietly) {
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    Slider* zoom = Hud()->slider_.Get();
    ASSERT_TRUE(zoom);
    int actions = 0;
    zoom->AddListener([&actions](float) { ++actions; });
    GameObject* hand = zoom->gameObject()->FindChild("hand");
    ASSERT_TRUE(hand);
    const std::string wheelUp = "axis \"Mouse ScrollWheel\" 0.1 0.016\n";
    const std::string wheelDown = "axis \"Mouse ScrollWheel\" -0.1 0.016\n";
    struct Step {
        std::string input;
        float value;  // the slider's: 0 unless zooming, else the level's band middle
        int level;
        bool zooming;
    } steps[] = {
        {wheelUp, 0.0f, 1, false},  // not zooming: the level moves, the view does not
        {wheelDown, 0.0f, 0, false}, {"press Fire2\n", 1.5f, 1, true},
        {wheelUp, 2.5f, 2, true},    {wheelUp, 2.5f, 2, true},  // already the last level
        {wheelDown, 1.5f, 1, true},  {wheelDown, 0.5f, 0, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.input);
        ASSERT_EQ(Run(s.input + "frames 1\n"), "");
        EXPECT_EQ(zoom->value(), s.value);
        EXPECT_EQ(Gun()->IndexZoom, s.level);
        EXPECT_EQ(Gun()->Zooming, s.zooming);
        EXPECT_EQ(hand->activeSelf(), s.value == 0.0f);
    }
    EXPECT_EQ(actions, 0);

    // Past the last level the right button ends the zoom, and setting the slider
    // back to 0 runs its actions, as sliding it down does.
    ASSERT_EQ(Run("press Fire2\nframes 1\npress Fire2\nframes 1\n"), "");
    EXPECT_EQ(zoom->value(), 2.5f);
    EXPECT_EQ(actions, 0);
    ASSERT_EQ(Run("press Fire2\nframes 1\n"), "");
    EXPECT_EQ(zoom->value(), 0.0f);
    EXPECT_FALSE(Gun()->Zooming);
    EXPECT_EQ(Gun()->IndexZoom, 0);
    EXPECT_TRUE(Shown("Canvas/Hud/cross_img"));
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(actions, 1);
}

TEST_F(DesktopControls, StartShowsOnlyOnceTheInstructionPanelHasGone) {
    struct Case {
        bool free;
        const char* play;
    } cases[] = {{false, "HideInstruction"}, {true, "HideInstruction_1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.play);
        Restart();
        if (c.free)
            PlayFree(0);
        else
            Play(0, 0, 1);
        // The cut-scene's caption comes after 1 s; its Start waits for Play.
        ASSERT_EQ(Run("frames 1\nwait 1.5\n"), "");
        EXPECT_TRUE(Shown("CutScene/instructions/cutscene_text"));
        EXPECT_FALSE(Shown("start_game"));
        EXPECT_NE(Run("click start_game\n"), "");
        ASSERT_EQ(Run(std::string("click ") + c.play + "\nframes 1\n"), "");
        EXPECT_TRUE(Shown("start_game"));
        ASSERT_EQ(Run("click skip_taturial\nclick start_game\nframes 1\n"), "");
        EXPECT_TRUE(Shown("Canvas/Hud"));
    }
}

TEST_F(DesktopControls, TheTutorialKeepsClearOfTheCutScenesCaptionAndStart) {
    Play(1, 0, 1);
    ASSERT_EQ(Run("frames 1\nclick HideInstruction\nwait 1.5\n"), "");
    ASSERT_TRUE(Shown("tutorial/Instruction_1"));
    ASSERT_TRUE(Shown("cutscene_text"));
    const Widget* caption = Find<Text>("CutScene/instructions/cutscene_text");
    const Widget* start = Find<Button>("CutScene/instructions/start_game");
    ASSERT_TRUE(caption && start);
    GameObject* tutorial = GameObject::Find("Canvas/tutorial");
    ASSERT_TRUE(tutorial);
    for (Widget* w : tutorial->GetComponentsInChildren<Widget>(true)) {
        SCOPED_TRACE(PathOf(w->gameObject()));
        EXPECT_FALSE(Overlap(w->rect, caption->rect));
        EXPECT_FALSE(Overlap(w->rect, start->rect));
    }
}

// The hunt's banner at each moment it shows: the instruction panel, the
// cut-scene with the tutorial and Start, the hunt, the great-job banner.
TEST_F(DesktopControls, TheHuntsBannerCoversNothingThePlayerNeeds) {
    const char* moments[] = {
        "frames 1\nwait 1.5\n",
        "frames 1\nclick HideInstruction\nwait 1.5\n",
        "frames 1\nclick HideInstruction\nclick skip_taturial\nwait 1\nclick start_game\n"
        "frames 2\n",
        "frames 1\nclick HideInstruction\nclick skip_taturial\nwait 1\nclick start_game\n"
        "click TestObjectiveCompleteBtnClick\nclick TestObjectiveCompleteBtnClick\nwait 2.2\n",
    };
    for (const char* moment : moments) {
        SCOPED_TRACE(moment);
        Restart();
        // The banner has loaded by the time a level opens, as after the menus.
        Play(1, 0, 1);
        ASSERT_EQ(Run("wait 1\n"), "");
        Play(1, 0, 1);
        out.str("");
        ASSERT_EQ(Run(std::string(moment) + "inspect ad smallBanner\n"), "");
        const std::string line = out.str();
        ASSERT_NE(line.find(" visible=1"), std::string::npos) << line;
        Widget::Rect banner;
        ASSERT_TRUE(RectOf(line, banner)) << line;
        for (const Widget* w : ShownControlsAndTexts())
            EXPECT_FALSE(Overlap(banner, w->rect)) << PathOf(w->gameObject()) << " under " << line;
    }
    // The last moment is the great-job banner's.
    EXPECT_TRUE(Shown("great_job"));
}

}  // namespace
