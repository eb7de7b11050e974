// What a window will draw and hit-test: on every screen, the shown buttons of
// one panel lie inside the reference layout and apart. (A dialog over another
// panel, a lock over its button and a scrolled list are meant to overlap or
// leave the screen: the topmost widget, and the view, decide there.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "support/SceneFixture.h"

namespace {

std::string PathOf(const GameObject* o) {
    std::string path = o->name;
    for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

bool Overlap(const Widget::Rect& a, const Widget::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool InScrollView(const GameObject* o) {
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (p->GetComponent<ScrollView>()) return true;
    return false;
}

// Every pair of shown buttons of one panel that overlap, and every one outside
// the screen.
std::vector<std::string> LayoutProblems() {
    std::vector<Button*> shown;
    for (Button* b : GameObject::FindObjectsOfType<Button>())
        if (b->gameObject()->activeInHierarchy()) shown.push_back(b);
    std::vector<std::string> problems;
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& r = shown[i]->rect;
        const GameObject* o = shown[i]->gameObject();
        if (!InScrollView(o) && (r.x < 0 || r.y < 0 || r.x + r.w > 1280 || r.y + r.h > 720))
            problems.push_back(PathOf(shown[i]->gameObject()) + " leaves the screen");
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (o->parent() == shown[j]->gameObject()->parent() && Overlap(r, shown[j]->rect))
                problems.push_back(PathOf(shown[i]->gameObject()) + " overlaps " +
                                   PathOf(shown[j]->gameObject()));
    }
    return problems;
}

class Layout : public SceneFixture {};

TEST_F(Layout, ShownButtonsOfEveryScreenLieApartOnTheScreen) {
    struct Case {
        const char* scene;
        const char* script;  // after the scene is loaded
    } cases[] = {
        {"Start", "frames 2\n"},
        {"Start", "frames 2\nclick AcceptPrivacy\nframes 2\n"},
        {"MainMenu", "frames 2\n"},
        {"MainMenu", "frames 2\nclick open_setting_\nframes 1\n"},
        {"MainMenu", "frames 2\nclick open_store_\nframes 1\n"},
        {"MainMenu", "frames 2\nclick open_exit_\nframes 1\n"},
        {"MainMenu", "frames 2\nclick open_daily_reward_panel\nframes 1\n"},
        {"Mode selection", "frames 2\n"},
        {"Mode selection", "frames 2\nclick mode_select_btn_auto\nframes 2\n"},
        {"LevelSelect", "frames 2\nwait 5\n"},
        {"Gun Selection", "frames 2\n"},
        {"Vehicle selection", "frames 2\n"},
        {"animals", "frames 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ": " + c.script);
        Restart();
        SceneManager::LoadScene(c.scene);
        ASSERT_EQ(Run(c.script), "");
        EXPECT_EQ(LayoutProblems(), std::vector<std::string>{});
    }
}

TEST_F(Layout, ShownButtonsOfTheHuntLieApartOnTheScreen) {
    struct Case {
        const char* script;
    } cases[] = {
        {"frames 1\n"},
        {"frames 1\nclick HideInstruction\nwait 1\n"},
        {kStartLevel},
        {"frames 1\nclick HideInstruction\nclick skip_taturial\nwait 1\nclick start_game\n"
         "click PauseGame\n"},
        {"frames 1\nclick HideInstruction\nclick skip_taturial\nwait 1\nclick start_game\n"
         "click TestLoseBtnClick\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Restart();
        Play(1, 0, 1);
        ASSERT_EQ(Run(c.script), "");
        EXPECT_EQ(LayoutProblems(), std::vector<std::string>{});
    }
}

}  // namespace
