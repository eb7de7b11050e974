// The main menu's dialogs as the window meets them: a press anywhere while
// one is open lands on the dialog, never on the menu behind it, and each one
// closes by a button of its own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPointer.h"
#include "state/SceneNames.h"
#include "support/SceneFixture.h"

namespace {

struct DialogCase {
    const char* opener;  // the main panel's button that opens it
    const char* dialog;
    const char* close;  // its own button that closes it
};

constexpr DialogCase kDialogs[] = {
    {"open_rateus_", "rateus_", "HideDilaog"},
    {"open_exit_", "exit_", "close_exit_"},
    {"open_daily_reward_panel", "daily_reward_panel", "Close"},
};

class MenuDialogs : public SceneFixture {
  protected:
    void Visit() {
        SceneManager::LoadScene(Scenes::kMainMenu);
        Step(2);
        ASSERT_EQ(SceneManager::GetActiveScene().name, Scenes::MainMenu);
    }

    // A press and a release at a layout point, as the window hands them on.
    std::string Tap(float x, float y) {
        std::ostringstream tap;
        tap << "screen 1280 720\ndown 0 " << x << " " << y << "\nstep 0.016667\nup 0 " << x << " "
            << y << "\nstep 0.016667\n";
        return Run(tap.str());
    }
    std::string TapMiddleOf(const std::string& name) {
        const Widget::Rect r = GameObject::Find(name)->GetComponent<Button>()->rect;
        return Tap(r.x + r.w / 2, r.y + r.h / 2);
    }

    // The main panel's buttons, where the player sees them.
    static std::vector<Button*> MainButtons() {
        std::vector<Button*> out;
        for (Button* b : MainMenu::instance->mainmenu_->GetComponentsInChildren<Button>())
            if (b->gameObject()->activeInHierarchy()) out.push_back(b);
        return out;
    }

    static bool Inside(const GameObject* o, const GameObject* root) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return false;
    }
};

// The fault as it was: with the rating prompt open, a click on Settings
// beside it opened the settings.
TEST_F(MenuDialogs, APressBesideAnOpenDialogWorksNothingBehindIt) {
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.dialog);
        Restart();
        Visit();
        ASSERT_EQ(TapMiddleOf(c.opener), "");
        ASSERT_TRUE(Shown(c.dialog));
        GameObject* dialog = GameObject::Find(c.dialog);

        // Every control of the menu behind is covered by the dialog.
        const std::vector<Button*> behind = MainButtons();
        ASSERT_GE(behind.size(), 7u);
        for (Button* b : behind) {
            const Widget::Rect r = b->rect;
            Widget* top = UiPointer::TopmostAt({r.x + r.w / 2, r.y + r.h / 2});
            ASSERT_NE(top, nullptr) << b->gameObject()->Path();
            EXPECT_TRUE(Inside(top->gameObject(), dialog))
                << b->gameObject()->Path() << " takes a press through " << c.dialog;
        }

        // And a tap on those outside the dialog's card changes nothing.
        for (const char* name : {"open_setting_", "open_store_", "open_URL_privacy", "open_exit_",
                                 "open_rateus_", "open_daily_reward_panel"})
            ASSERT_EQ(TapMiddleOf(name), "");
        EXPECT_TRUE(Shown(c.dialog));
        EXPECT_FALSE(Shown("setting_"));
        EXPECT_FALSE(Shown("store_"));
        for (const DialogCase& other : kDialogs) {
            if (other.dialog != c.dialog) {
                EXPECT_FALSE(Shown(other.dialog)) << other.dialog;
            }
        }
        EXPECT_TRUE(Application::OpenedUrls().empty());
        EXPECT_EQ(SceneManager::GetActiveScene().name, Scenes::MainMenu);
    }
}

// Each dialog is an opaque card over a dimmed screen, with a close button on
// the card that a tap reaches; after it the menu answers again.
TEST_F(MenuDialogs, EachDialogIsOpaqueAndClosesByItsOwnButton) {
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.dialog);
        Restart();
        Visit();
        ASSERT_EQ(TapMiddleOf(c.opener), "");
        GameObject* dialog = GameObject::Find(c.dialog);
        const Image* backdrop = dialog->GetComponent<Image>();
        ASSERT_NE(backdrop, nullptr);
        EXPECT_TRUE(backdrop->rect.x <= 0 && backdrop->rect.y <= 0 &&
                    backdrop->rect.x + backdrop->rect.w >= 1280 &&
                    backdrop->rect.y + backdrop->rect.h >= 720);
        const Image* card = dialog->GetChild(0)->GetComponent<Image>();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->color.w, 1.0f);

        Button* close = GameObject::Find(c.close)->GetComponent<Button>();
        EXPECT_TRUE(Inside(close->gameObject(), dialog));
        EXPECT_TRUE(close->CanClick());
        const Widget::Rect r = close->rect;
        EXPECT_GE(r.w, 44.0f);
        EXPECT_GE(r.h, 44.0f);
        EXPECT_TRUE(r.x >= card->rect.x && r.y >= card->rect.y &&
                    r.x + r.w <= card->rect.x + card->rect.w &&
                    r.y + r.h <= card->rect.y + card->rect.h)
            << "the close button lies on the card";

        ASSERT_EQ(TapMiddleOf(c.close), "");
        EXPECT_FALSE(Shown(c.dialog));
        EXPECT_TRUE(Shown("mainmenu_"));
        ASSERT_EQ(TapMiddleOf("open_setting_"), "");
        EXPECT_TRUE(Shown("setting_"));
    }
}

// The back key closes the rating prompt (as it closes the settings and the
// store), and nothing else: the exit dialog and the daily reward stay.
TEST_F(MenuDialogs, TheBackKeyClosesTheRatingPromptOnly) {
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.dialog);
        Restart();
        Visit();
        ASSERT_EQ(TapMiddleOf(c.opener), "");
        ASSERT_EQ(Run("key Escape 1\nstep 0.016667\nkey Escape 0\nstep 0.016667\n"), "");
        EXPECT_EQ(Shown(c.dialog), std::string(c.dialog) != "rateus_");
        EXPECT_TRUE(Shown("mainmenu_"));
        EXPECT_FALSE(Application::quitRequested());
    }
}

}  // namespace
