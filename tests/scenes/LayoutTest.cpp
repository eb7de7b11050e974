// What a window will draw and hit-test: on every screen, the shown buttons of
// one panel lie inside the reference layout and apart, so do the letters of the
// shown texts of one panel, and no banner the screen's ad triggers ask for
// covers a text, a value or a button. (A dialog over another panel, a lock over
// its button and a scrolled list are meant to overlap or leave the screen: the
// topmost widget, and the view, decide there. So what lies under a backdrop over
// the whole screen is not counted, and a list counts as the view it scrolls in.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ShowAds.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/sdk/MobileAdsTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/window/AdScreen.h"
#include "state/ModeSelection.h"
#include "state/Selection.h"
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

template <class T>
std::vector<T*> ShownOfType() {
    std::vector<T*> shown;
    for (T* w : GameObject::FindObjectsOfType<T>())
        if (w->isActiveAndEnabled()) shown.push_back(w);
    return shown;
}

// Where a text's letters are, about: its lines (wrapped at its width, a letter
// about half its size wide) centred in its height and set by its alignment.
// Its rectangle is often the whole button or panel it names.
Widget::Rect InkOf(const Text& t) {
    const Widget::Rect& r = t.rect;
    const float size = static_cast<float>(t.fontSize);
    float widest = 0, lines = 0;
    std::istringstream in(t.text);
    for (std::string line; std::getline(in, line);) {
        const float letters = static_cast<float>(
            std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        const float width = letters * size * 0.55f;
        widest = std::max(widest, std::min(width, r.w));
        lines += std::max(1.0f, std::ceil(width / std::max(r.w, 1.0f)));
    }
    const float h = std::min(r.h, lines * size * 1.25f);
    float x = r.x + (r.w - widest) / 2;
    if (t.alignment == Text::Alignment::Left) x = r.x;
    if (t.alignment == Text::Alignment::Right) x = r.x + r.w - widest;
    return {x, r.y + (r.h - h) / 2, widest, h};
}

// The widgets in the order the window draws them: each object's own, then its
// children's, every root in turn.
void DrawOrder(const GameObject& o, std::vector<const Widget*>& out) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<const Widget*>(c.get()); w && w->isActiveAndEnabled())
            out.push_back(w);
    for (const auto& child : o.children()) DrawOrder(*child, out);
}

bool Inside(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// What lies under a backdrop over the whole screen (a dialog's, a result
// panel's, the loading overlay) is not read while it shows.
std::set<const Widget*> UnderABackdrop() {
    std::vector<const Widget*> order;
    for (const GameObject* root : World::Get().Roots()) DrawOrder(*root, order);
    std::set<const Widget*> covered;
    for (size_t i = 0; i < order.size(); ++i) {
        const auto* image = dynamic_cast<const Image*>(order[i]);
        const Widget::Rect& r = order[i]->rect;
        if (!image || image->filled || image->color.w < 0.5f || r.x > 0 || r.y > 0 ||
            r.x + r.w < 1280 || r.y + r.h < 720)
            continue;
        for (size_t j = 0; j < i; ++j)
            if (!Inside(order[j]->gameObject(), image->gameObject())) covered.insert(order[j]);
    }
    return covered;
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\n") == std::string::npos;
}

std::vector<Text*> ShownTexts() {
    std::vector<Text*> texts;
    for (Text* t : ShownOfType<Text>())
        if (!Blank(t->text)) texts.push_back(t);
    return texts;
}

// The panel a text is read on: a button's caption belongs to the panel the
// button is on, so it is compared with the texts beside the button.
const GameObject* PanelOf(const GameObject* o) {
    const GameObject* p = o->parent();
    while (p && p->GetComponent<Button>()) p = p->parent();
    return p;
}

// Every pair of shown buttons of one panel that overlap, every one outside the
// screen, and every pair of shown texts of one panel that overlap.
std::vector<std::string> LayoutProblems() {
    std::vector<Button*> shown = ShownOfType<Button>();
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
    const std::vector<Text*> texts = ShownTexts();
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const GameObject* a = texts[i]->gameObject();
            const GameObject* b = texts[j]->gameObject();
            if (PanelOf(a) == PanelOf(b) && Overlap(InkOf(*texts[i]), InkOf(*texts[j])))
                problems.push_back("text " + PathOf(a) + " overlaps text " + PathOf(b));
        }
    return problems;
}

// What the player reads or uses: texts, buttons, sliders and bars. A list that
// scrolls counts as its view, since whatever scrolls into it is read there.
struct Needed {
    std::string path;
    Widget::Rect rect;
};
std::vector<Needed> NeededOnScreen() {
    std::vector<Needed> needed;
    const std::set<const Widget*> covered = UnderABackdrop();
    auto add = [&needed, &covered](const Widget* w, Widget::Rect rect) {
        if (!InScrollView(w->gameObject()) && !covered.count(w))
            needed.push_back({PathOf(w->gameObject()), rect});
    };
    for (const Text* t : ShownTexts()) add(t, InkOf(*t));
    for (const Button* b : ShownOfType<Button>()) add(b, b->rect);
    for (const Slider* s : ShownOfType<Slider>()) add(s, s->rect);
    for (const ScrollView* v : ShownOfType<ScrollView>()) add(v, v->rect);
    for (const Image* i : ShownOfType<Image>())
        if (i->filled) add(i, i->rect);
    return needed;
}

// Every banner the screen's ad triggers ask for, where the window draws it:
// the small banner at the trigger's position, or the medium rectangle.
struct Banner {
    std::string what;
    Widget::Rect rect;
};
std::vector<Banner> RequestedBanners() {
    std::vector<Banner> banners;
    for (const ShowAds* ads : ShownOfType<ShowAds>()) {
        if (!ads->banner) continue;
        const bool small = ads->sceneIndex == 0;
        const AdSize size = small ? AdSize::Banner() : AdSize::MediumRectangle();
        banners.push_back({std::string(small ? "smallBanner" : "mediumBanner") + " of " +
                               PathOf(ads->gameObject()) + " at " +
                               AdScreen::PositionName(ads->banner_pos),
                           AdScreen::BannerRect(size, ads->banner_pos)});
    }
    return banners;
}

std::vector<std::string> BannerProblems() {
    std::vector<std::string> problems;
    const std::vector<Needed> needed = NeededOnScreen();
    for (const Banner& banner : RequestedBanners())
        for (const Needed& n : needed)
            if (Overlap(banner.rect, n.rect)) problems.push_back(banner.what + " covers " + n.path);
    return problems;
}

// Every screen a player meets, in the states that change what it shows.
struct Screen {
    const char* scene;   // loaded by name; null: dinosaur jungle level 1
    const char* script;  // after the scene is loaded
    std::function<void()> before = nullptr;
};

void InSafari() {
    ModeSelection::Current().mode_index = Selection::kSafari;
}

const std::vector<Screen>& Menus() {
    static const std::vector<Screen> screens = {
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
        {"Gun Selection", "frames 2\nclick left\nframes 1\n"},
        {"Gun Selection", "frames 2\n", InSafari},
        {"Gun Selection", "frames 2\nclick open_showroom\nframes 2\n", InSafari},
        {"Gun Selection", "frames 2\nclick open_showroom\nclick RightFun\nframes 2\n", InSafari},
        {"Vehicle selection", "frames 2\n"},
        {"animals", "frames 2\n"},
    };
    return screens;
}

const std::vector<Screen>& Hunt() {
    static const std::vector<Screen> screens = {
        {nullptr, "frames 1\n"},
        {nullptr, "frames 1\nclick HideInstruction\nwait 1\n"},
        {nullptr, kStartLevel},
        {nullptr,
         "frames 1\nclick HideInstruction\nclick skip_taturial\nwait 1\nclick start_game\n"
         "click PauseGame\n"},
        {nullptr,
         "frames 1\nclick HideInstruction\nclick skip_taturial\nwait 1\nclick start_game\n"
         "click TestLoseBtnClick\n"},
        {nullptr,
         "frames 1\nclick HideInstruction\nclick skip_taturial\nwait 1\nclick start_game\n"
         "click TestLoseBtnClick\nwait 4\n"},
        {nullptr,
         "frames 1\nclick HideInstruction\nclick skip_taturial\nwait 1\nclick start_game\n"
         "click TestObjectiveCompleteBtnClick\nwait 1\nclick TestObjectiveCompleteBtnClick\n"
         "wait 8\n"},
    };
    return screens;
}

class Layout : public SceneFixture {
  protected:
    // Shows each screen in turn and collects what check finds there.
    void ForEach(const std::vector<Screen>& screens,
                 const std::function<std::vector<std::string>()>& check) {
        for (const Screen& s : screens) {
            std::string script = s.script;
            std::replace(script.begin(), script.end(), '\n', ';');
            SCOPED_TRACE(std::string(s.scene ? s.scene : "dino jungle 1") + ": " + script);
            Restart();
            if (s.before) s.before();
            if (s.scene)
                SceneManager::LoadScene(s.scene);
            else
                Play(Selection::kDinosaur, Selection::kJungle, 1);
            ASSERT_EQ(Run(s.script), "");
            EXPECT_EQ(check(), std::vector<std::string>{});
        }
    }
};

TEST_F(Layout, ShownButtonsAndTextsOfEveryScreenLieApartOnTheScreen) {
    ForEach(Menus(), LayoutProblems);
}

TEST_F(Layout, ShownButtonsAndTextsOfTheHuntLieApartOnTheScreen) {
    ForEach(Hunt(), LayoutProblems);
}

TEST_F(Layout, NoBannerCoversATextAValueOrAButtonOfItsScreen) {
    ForEach(Menus(), BannerProblems);
    ForEach(Hunt(), BannerProblems);
}

// The check itself: a banner where the screen reads is found, and a list's
// items count as the view they scroll in.
TEST_F(Layout, ABannerOverWhatIsShownIsFound) {
    SceneManager::LoadScene("LevelSelect");
    ASSERT_EQ(Run("frames 2\nwait 5\n"), "");
    ShowAds* ads = GameObject::FindObjectOfType<ShowAds>();
    ASSERT_NE(ads, nullptr);
    ads->banner_pos = AdPosition::TopLeft;  // over the Back button
    const std::vector<std::string> problems = BannerProblems();
    bool back = false;
    for (const std::string& p : problems) back = back || p.find("covers Canvas/BackBtn") != p.npos;
    EXPECT_TRUE(back) << ::testing::PrintToString(problems);
    for (const std::string& p : problems) EXPECT_EQ(p.find("PlayLevel_"), std::string::npos) << p;

    // The hunt's banner where it once stood, over the objective line.
    Restart();
    Play(Selection::kDinosaur, Selection::kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    ShowAds* hud = GameObject::Find("Gameplay_Manager")->GetComponent<ShowAds>();
    ASSERT_NE(hud, nullptr);
    hud->banner_pos = AdPosition::Top;
    const std::vector<std::string> hunt = BannerProblems();
    EXPECT_NE(std::find(hunt.begin(), hunt.end(),
                        "smallBanner of Gameplay_Manager at Top covers Canvas/Hud/objective_text"),
              hunt.end())
        << ::testing::PrintToString(hunt);
}

// Two texts of one panel whose letters meet are found; a button's caption
// counts with the panel the button is on.
TEST_F(Layout, TextsOfOnePanelOverEachOtherAreFound) {
    SceneManager::LoadScene("Gun Selection");
    ASSERT_EQ(Run("frames 2\nclick left\nframes 1\n"), "");
    ASSERT_EQ(LayoutProblems(), std::vector<std::string>{});
    Text* caption = GameObject::Find("Canvas/price_parent/price_caption")->GetComponent<Text>();
    caption->rect = GameObject::Find("Canvas/price_parent/price_5")->GetComponent<Text>()->rect;
    // A text of another panel over a button's caption is the panel's to cover.
    Text* name = GameObject::Find("Canvas/specification/specification_5/specification_text")
                     ->GetComponent<Text>();
    name->rect = GameObject::Find("Canvas/buy/Label")->GetComponent<Text>()->rect;
    EXPECT_EQ(
        LayoutProblems(),
        (std::vector<std::string>{
            "text Canvas/price_parent/price_caption overlaps text Canvas/price_parent/price_5"}));
}

}  // namespace
