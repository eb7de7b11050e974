// The interface drawn in a real OpenGL context on a display of the test's own.
// HUNT_UI_SHOTS=folder also keeps each checked frame there as a PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/LevelSelect.h"
#include "gameplay/Gameplay_Manager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Letterbox.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/window/SceneDrawer.h"
#include "platform/window/UiDrawer.h"
#include "platform/window/UiFramebuffer.h"
#include "platform/window/Window.h"
#include "state/ModeSelection.h"
#include "state/SceneNames.h"
#include "state/Selection.h"
#include "support/SceneFixture.h"
#include "window/VirtualDisplay.h"

namespace {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* At(int x, int y) const {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
    // Pixels of a window rectangle that pass a test.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F&& pass) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
                if (pass(At(x, y))) ++n;
        return n;
    }
};

bool Bright(const std::uint8_t* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}
bool Green(const std::uint8_t* p) {
    return p[1] > 180 && p[0] < 90 && p[2] < 90;
}

class UiDrawerTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::string error;
        if (!VirtualDisplay::Shared(error)) GTEST_SKIP() << error;
    }
    void TearDown() override {
        drawer.reset();
        window.reset();
        SceneFixture::TearDown();
    }
    void OpenWindow(int width, int height) {
        drawer.reset();
        window = std::make_unique<Window>();
        std::string error;
        ASSERT_TRUE(window->Open(width, height, error)) << error;
        drawer = std::make_unique<UiDrawer>();
        ASSERT_TRUE(drawer->Init(error)) << error;
    }
    // One frame of the interface over a plain blue view, read back.
    Pixels Draw(const std::string& shot) {
        Pixels p{window->width(), window->height(), {}};
        UiFramebuffer::Clear(0.2f, 0.4f, 0.8f);
        drawer->Draw(p.width, p.height, Letterbox::For(p.width, p.height));
        p.rgba = UiFramebuffer::Read(p.width, p.height);
        if (const char* folder = std::getenv("HUNT_UI_SHOTS")) {
            std::string error;
            if (!SaveFramebufferPng(std::string(folder) + "/" + shot + ".png", p.width, p.height,
                                    error))
                ADD_FAILURE() << error;
        }
        window->Swap();
        return p;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<UiDrawer> drawer;
};

// The main menu's title is drawn as text: light strokes on the dark panel,
// which go when the text does; in a window of another shape the layout is
// scaled into the middle with black bars, text and all.
TEST_F(UiDrawerTest, TheMainMenuTitleIsTextOnThePanel) {
    struct Case {
        int width, height;
    } cases[] = {{1280, 720}, {1000, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Restart();
        OpenWindow(c.width, c.height);
        SceneManager::LoadScene("MainMenu");
        ASSERT_EQ(Run("frames 2\n"), "");
        auto* title = GameObject::Find("Canvas/mainmenu_/title")->GetComponent<Text>();
        ASSERT_NE(title, nullptr);
        const Letterbox box = Letterbox::For(c.width, c.height);
        const glm::vec2 a = box.ToWindow({title->rect.x, title->rect.y});
        const glm::vec2 b =
            box.ToWindow({title->rect.x + title->rect.w, title->rect.y + title->rect.h});
        const int x0 = static_cast<int>(a.x), y0 = static_cast<int>(a.y);
        const int x1 = static_cast<int>(b.x), y1 = static_cast<int>(b.y);

        Pixels frame = Draw("main_menu_" + std::to_string(c.width));
        const int strokes = frame.Count(x0, y0, x1, y1, Bright);
        const int dark = frame.Count(x0, y0, x1, y1, [](const std::uint8_t* p) {
            return p[0] < 60 && p[1] < 60 && p[2] < 60;
        });
        EXPECT_GT(strokes, 100);
        EXPECT_GT(dark, strokes);  // letters, not a light box
        if (box.offset.y > 0) {
            const int barRows = static_cast<int>(box.offset.y) - 1;
            const int black = frame.Count(0, 0, c.width, barRows, [](const std::uint8_t* p) {
                return p[0] == 0 && p[1] == 0 && p[2] == 0;
            });
            EXPECT_EQ(black, c.width * barRows);
        }

        title->text.clear();
        frame = Draw("main_menu_untitled_" + std::to_string(c.width));
        EXPECT_LT(frame.Count(x0, y0, x1, y1, Bright), strokes / 20);
    }
}

// A font that cannot be used is said once, and text is still drawn, with
// ImGui's own font.
TEST_F(UiDrawerTest, WithoutItsFontTheMenuStillHasText) {
    const std::filesystem::path notAFont = dataDir / "not_a_font.ttf";
    std::ofstream(notAFont) << "plain words, no glyphs";
    struct Case {
        std::string file, warning;
    } cases[] = {
        {"/no/such/font.ttf",
         "ui: the font /no/such/font.ttf cannot be read; drawing text with the default font"},
        {notAFont.string(), "ui: the font " + notAFont.string() +
                                " is not a TrueType font; drawing text with the default font"},
    };
    OpenWindow(1280, 720);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Restart();
        Debug::ClearCaptured();
        drawer = std::make_unique<UiDrawer>();
        std::string error;
        ASSERT_TRUE(drawer->Init(error, c.file)) << error;
        EXPECT_EQ(Debug::Warnings(), std::vector<std::string>{c.warning});
        SceneManager::LoadScene("MainMenu");
        ASSERT_EQ(Run("frames 2\n"), "");
        const Pixels frame = Draw("main_menu_default_font");
        EXPECT_GT(frame.Count(440, 60, 840, 140, Bright), 30);  // the title
        EXPECT_EQ(Debug::Warnings().size(), 1u);                // once, not every frame
    }
}

// The crosshair is drawn in its image's colour: green over an animal, white
// otherwise.
TEST_F(UiDrawerTest, TheCrosshairTakesItsImagesColour) {
    Application::headless = false;  // the HUD as a player sees it
    OpenWindow(1280, 720);
    Play(Selection::kDinosaur, Selection::kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    ASSERT_NE(hud, nullptr);
    Image* cross = hud->cross_img.Get();
    ASSERT_NE(cross, nullptr);
    ASSERT_TRUE(cross->gameObject()->activeInHierarchy());
    const auto& r = cross->rect;
    auto inCross = [&](const Pixels& p, bool (*test)(const std::uint8_t*)) {
        return p.Count(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.w),
                       static_cast<int>(r.y + r.h), test);
    };
    cross->color = {0, 1, 0, 1};
    Pixels green = Draw("hud_green_crosshair");
    EXPECT_GT(inCross(green, Green), 30);
    EXPECT_EQ(inCross(green, Bright), 0);
    cross->color = {1, 1, 1, 1};
    Pixels white = Draw("hud_white_crosshair");
    EXPECT_EQ(inCross(white, Green), 0);
    EXPECT_GT(inCross(white, Bright), 30);
}

// The level row runs past both ends of its view mid-scroll, but only the part
// inside the view is drawn: beside it the 3D view shows untouched.
TEST_F(UiDrawerTest, TheLevelRowIsCutToItsView) {
    OpenWindow(1280, 720);
    ModeSelection::Current().mode_index = Selection::kDinosaur;
    ModeSelection::Current().index_envirnment = Selection::kJungle;
    world().LoadNow(Scenes::kLevelSelect);
    ASSERT_EQ(Run("frames 2\nwait 5\n"), "");
    const int set = *Selection::SetIndex(Selection::kDinosaur, Selection::kJungle);
    Button* first = LevelSelect::instance->Buttons(set).front().Get();
    ASSERT_NE(first, nullptr);
    auto* view = first->gameObject()->parent()->parent()->GetComponent<ScrollView>();
    ASSERT_NE(view, nullptr);
    view->SetHorizontalNormalizedPosition(0.5f);
    const Widget::Rect v = view->rect;
    const Pixels frame = Draw("levels_mid_scroll");
    auto untouched = [](const std::uint8_t* p) {
        return std::abs(p[0] - 51) <= 1 && std::abs(p[1] - 102) <= 1 && std::abs(p[2] - 204) <= 1;
    };
    const int y0 = static_cast<int>(v.y), y1 = static_cast<int>(v.y + v.h);
    // One pixel off, for the smoothed edge of the view's own panel.
    const int left = static_cast<int>(v.x) - 1, right = static_cast<int>(v.x + v.w) + 1;
    EXPECT_EQ(frame.Count(0, y0, left, y1, untouched), left * (y1 - y0));
    EXPECT_EQ(frame.Count(right, y0, 1280, y1, untouched), (1280 - right) * (y1 - y0));
    // Inside it, the row itself: locked levels' grey, not only the view's panel.
    EXPECT_GT(frame.Count(left, y0, right, y1,
                          [](const std::uint8_t* p) {
                              return p[0] > 80 && p[0] < 130 && std::abs(p[0] - p[2]) < 8;
                          }),
              1000);
}

// Not a check: with HUNT_UI_SHOTS set, every screen and panel of the game as
// PNGs, to look at when the layout or the drawing changes.
TEST_F(UiDrawerTest, EveryScreenForTheEye) {
    if (!std::getenv("HUNT_UI_SHOTS")) GTEST_SKIP() << "set HUNT_UI_SHOTS=folder to take them";
    struct Shot {
        const char* name;
        const char* scene;  // null: a level of dinosaur jungle
        const char* script;
    } shots[] = {
        {"start", "Start", "frames 2\n"},
        {"start_accepted", "Start", "frames 2\nclick AcceptPrivacy\nframes 2\nwait 3\n"},
        {"menu", "MainMenu", "frames 2\n"},
        {"menu_hover", "MainMenu", "frames 2\npointer 640 340\nstep 0.0167\n"},
        {"menu_pressed", "MainMenu", "frames 2\ndown 0 640 340\nstep 0.0167\n"},
        {"menu_settings", "MainMenu", "frames 2\nclick open_setting_\nframes 1\n"},
        {"menu_store", "MainMenu", "frames 2\nclick open_store_\nframes 1\n"},
        {"menu_exit", "MainMenu", "frames 2\nclick open_exit_\nframes 1\n"},
        {"menu_rate", "MainMenu", "frames 2\nclick open_rateus_\nframes 1\n"},
        {"menu_reward", "MainMenu", "frames 2\nclick open_daily_reward_panel\nframes 1\n"},
        {"menu_loading", "MainMenu", "frames 2\nclick PlayWithLoading\nwait 1\n"},
        {"modes", "Mode selection", "frames 2\n"},
        {"modes_env", "Mode selection", "frames 2\nclick mode_select_btn_auto\nframes 2\n"},
        {"levels", "LevelSelect", "frames 2\nwait 5\n"},
        {"levels_scrolling", "LevelSelect", "frames 2\nwait 1\n"},
        {"guns", "Gun Selection", "frames 2\n"},
        {"vehicles", "Vehicle selection", "frames 2\n"},
        {"level_instruction", nullptr, "frames 2\n"},
        {"level_hud", nullptr, "frames 2\n"},
        {"level_scope", nullptr, "slide slider_ 2\nframes 2\n"},
        {"level_pause", nullptr, "click PauseGame\nframes 1\n"},
        {"level_complete", nullptr, "click TestObjectiveCompleteBtnClick\nwait 4\n"},
        {"level_failed", nullptr, "click TestLoseBtnClick\nwait 4\n"},
    };
    OpenWindow(1280, 720);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        Restart();
        if (shot.scene) {
            SceneManager::LoadScene(shot.scene);
        } else {
            Play(Selection::kDinosaur, Selection::kJungle, 1);
            if (std::string(shot.name) != "level_instruction") {
                ASSERT_EQ(Run(kStartLevel), "");
            }
        }
        EXPECT_EQ(Run(shot.script), "");
        Draw(shot.name);
    }
}

}  // namespace
