// The pointer over the real scenes, fed as the window feeds it: device events
// applied in the frame's input hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/LevelSelect.h"
#include "gameplay/Gameplay_Manager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/DeviceInput.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiPointer.h"
#include "state/ModeSelection.h"
#include "state/SceneNames.h"
#include "state/Selection.h"
#include "support/SceneFixture.h"

namespace {

glm::vec2 Centre(const Widget& w) {
    return {w.rect.x + w.rect.w / 2, w.rect.y + w.rect.h / 2};
}

class UiPointerTest : public SceneFixture {
  protected:
    void Frame(std::vector<DeviceEvent> events = {}) {
        for (auto& e : events) device.Queue(e);
        world().onInput = [this] { device.Apply(); };
        Step();
        world().onInput = nullptr;
    }
    static DeviceEvent Down(glm::vec2 at) { return Event(DeviceEvent::Kind::ButtonDown, at); }
    static DeviceEvent Up(glm::vec2 at) { return Event(DeviceEvent::Kind::ButtonUp, at); }
    static DeviceEvent To(glm::vec2 at) { return Event(DeviceEvent::Kind::Pointer, at); }
    static DeviceEvent Event(DeviceEvent::Kind kind, glm::vec2 at) {
        DeviceEvent e;
        e.kind = kind;
        e.at = at;
        return e;
    }
    template <class T>
    static T* Get(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void Open(const char* scene) {
        SceneManager::LoadScene(scene);
        ASSERT_EQ(Run("frames 2\n"), "");
    }

    DeviceInput device;
};

// Press and release on the main menu's play button clicks it; a press on it
// let go elsewhere, or a press on the panel around it, clicks nothing and is
// no shot.
TEST_F(UiPointerTest, AButtonClicksOnlyWhenReleasedOverIt) {
    struct Case {
        const char* what;
        glm::vec2 down, up;
        bool clicked;
    };
    Open("MainMenu");
    Button* play = Get<Button>("Canvas/mainmenu_/PlayWithLoading");
    ASSERT_NE(play, nullptr);
    const glm::vec2 on = Centre(*play), off{100, 400};
    const Case cases[] = {
        {"released over it", on, on, true},
        {"released elsewhere", on, off, false},
        {"pressed elsewhere, released over it", off, on, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Open("MainMenu");
        Frame({Down(c.down)});
        EXPECT_FALSE(Input::GetButton("Fire1"));  // the panel's background takes it too
        EXPECT_TRUE(UiPointer::Captured());
        Frame({Up(c.up)});
        EXPECT_FALSE(UiPointer::Captured());
        EXPECT_EQ(Shown("Canvas/_loading"), c.clicked);
    }
}

// A hidden button is not there for the pointer: the press lands on what is
// under it, and showing the button again brings it back.
TEST_F(UiPointerTest, AHiddenButtonIsPassedThrough) {
    Open("MainMenu");
    Button* settings = Get<Button>("Canvas/mainmenu_/open_setting_");
    ASSERT_NE(settings, nullptr);
    const glm::vec2 at = Centre(*settings);
    settings->gameObject()->SetActive(false);
    EXPECT_EQ(UiPointer::TopmostAt(at), Get<Image>("Canvas/mainmenu_"));
    Frame({Down(at)});
    Frame({Up(at)});
    EXPECT_FALSE(Shown("Canvas/setting_"));
    settings->gameObject()->SetActive(true);
    EXPECT_EQ(UiPointer::TopmostAt(at), settings);
    Frame({Down(at)});
    Frame({Up(at)});
    EXPECT_TRUE(Shown("Canvas/setting_"));
}

// The handle follows the pointer from the press on; outside the track the
// value stays at its end.
TEST_F(UiPointerTest, ASliderTakesItsValueFromThePointer) {
    Open("MainMenu");
    ASSERT_EQ(Run("click open_setting_\nframes 1\n"), "");
    auto* slider = Get<Slider>("Canvas/setting_/for_slider");
    ASSERT_NE(slider, nullptr);
    const auto& r = slider->rect;  // 0.5 to 5 across its width
    const float y = r.y + r.h / 2;
    Frame({Down({r.x + r.w / 2, y})});
    EXPECT_NEAR(slider->value(), 2.75f, 1e-3f);  // at once, no drag needed
    DeviceEvent motion;  // the window's look motion that comes with the drag
    motion.kind = DeviceEvent::Kind::Motion;
    motion.delta = {-r.w / 4, 0};
    Frame({To({r.x + r.w / 4, y}), motion});
    EXPECT_NEAR(slider->value(), 1.625f, 1e-3f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // dragging a slider does not turn the view
    Frame({To({r.x + r.w + 300, y + 200})});
    EXPECT_EQ(slider->value(), 5.0f);
    Frame({Up({r.x + r.w + 300, y + 200})});
    Frame({To({r.x, y})});  // let go: moving no longer drags
    EXPECT_EQ(slider->value(), 5.0f);
}

// In a level the HUD's panels keep presses off the game, but the scope overlay
// and the crosshair do not: a press on the view through them is a shot. The
// zoom slider stands upright and zooms from its bottom end up.
TEST_F(UiPointerTest, InALevelPanelsBlockShotsAndTheScopeDoesNot) {
    Play(Selection::kDinosaur, Selection::kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    ASSERT_NE(hud, nullptr);
    Slider* zoom = hud->slider_.Get();
    ASSERT_NE(zoom, nullptr);
    const auto& r = zoom->rect;
    Frame({Down({r.x + r.w / 2, r.y + r.h - 1})});
    EXPECT_LT(zoom->value(), 0.01f * zoom->maxValue);
    Frame({To({r.x + r.w / 2, r.y + r.h * 0.1f})});
    Frame({Up({r.x + r.w / 2, r.y + r.h * 0.1f})});
    EXPECT_GT(zoom->value(), 0.8f * zoom->maxValue);
    Frame();
    ASSERT_TRUE(hud->scope->activeInHierarchy());

    const glm::vec2 centre{640, 360};
    EXPECT_EQ(UiPointer::TopmostAt(centre), nullptr);
    Frame({Down(centre)});
    EXPECT_TRUE(Input::GetButton("Fire1"));
    Frame({Up(centre)});
    EXPECT_FALSE(Input::GetButton("Fire1"));

    ASSERT_EQ(Run("click PauseGame\nframes 1\n"), "");
    ASSERT_TRUE(Shown("Canvas/pause_panel"));
    const glm::vec2 background{360, 200};  // inside the pause panel, on no button
    Frame({Down(background)});
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_TRUE(UiPointer::Captured());
    Frame({Up(background)});
    EXPECT_TRUE(Shown("Canvas/pause_panel"));
}

// The level row: a tap on a level picks it; a drag that starts on a level
// scrolls the row by the distance moved and picks nothing; what has scrolled
// out of the view is not under the pointer.
TEST_F(UiPointerTest, TheLevelRowScrollsByDragAndClicksByTap) {
    ModeSelection::Current().mode_index = Selection::kDinosaur;
    ModeSelection::Current().index_envirnment = Selection::kJungle;
    world().LoadNow(Scenes::kLevelSelect);
    ASSERT_EQ(Run("frames 2\nwait 5\n"), "");
    LevelSelect* list = LevelSelect::instance.get();
    ASSERT_NE(list, nullptr);
    const int set = *Selection::SetIndex(Selection::kDinosaur, Selection::kJungle);
    Button* first = list->Buttons(set).front().Get();
    auto* view = first->gameObject()->parent()->parent()->GetComponent<ScrollView>();
    ASSERT_NE(view, nullptr);
    view->SetHorizontalNormalizedPosition(0.0f);
    const glm::vec2 at = Centre(*first);
    ASSERT_EQ(UiPointer::TopmostAt(at), first);

    Frame({Down(at)});
    Frame({To(at + glm::vec2(-4, 0))});  // a shaky tap is still a tap
    EXPECT_EQ(view->horizontalNormalizedPosition(), 0.0f);
    Frame({To(at + glm::vec2(-300, 0))});
    const float moved = view->horizontalNormalizedPosition();
    EXPECT_GT(moved, 0.0f);
    Frame({To(at + glm::vec2(-600, 0))});
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 2 * moved, 1e-4f);
    Frame({Up(at + glm::vec2(-600, 0))});
    EXPECT_FALSE(Shown("Canvas/select_btn"));
    // The first level has slid left out of the view.
    EXPECT_LT(first->rect.x + first->rect.w, view->rect.x);
    EXPECT_NE(UiPointer::TopmostAt(Centre(*first)), first);

    view->SetHorizontalNormalizedPosition(0.0f);
    Frame({Down(at)});
    Frame({Up(at)});
    EXPECT_TRUE(Shown("Canvas/select_btn"));
    EXPECT_EQ(list->level_current, 1);
}

// A scroll bar's handle is centred on the pointer as far as its track allows.
TEST_F(UiPointerTest, AScrollbarHandleFollowsThePointer) {
    auto* bar = GameObject::Create("bar")->AddComponent<Scrollbar>();
    bar->rect = {100, 100, 200, 20};
    bar->size = 0.5f;  // a handle of 100: its middle runs from 150 to 250
    const struct {
        float x, value;
    } cases[] = {{150, 0}, {200, 0.5f}, {250, 1}, {110, 0}, {299, 1}};
    Frame({Down({200, 110})});
    for (const auto& c : cases) {
        Frame({To({c.x, 110})});
        EXPECT_FLOAT_EQ(bar->value(), c.value) << c.x;
    }
    Frame({Up({299, 110})});
}

// A widget destroyed under a held press is let go of, not touched.
TEST_F(UiPointerTest, AButtonDestroyedWhileHeldIsForgotten) {
    Open("MainMenu");
    Button* play = Get<Button>("Canvas/mainmenu_/PlayWithLoading");
    ASSERT_NE(play, nullptr);
    const glm::vec2 at = Centre(*play);
    Frame({Down(at)});
    GameObject::Destroy(play->gameObject());
    Frame();
    EXPECT_FALSE(UiPointer::Captured());
    Frame({Up(at)});
    EXPECT_FALSE(Shown("Canvas/_loading"));
}

}  // namespace
