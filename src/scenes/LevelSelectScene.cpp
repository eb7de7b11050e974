#include "scenes/LevelSelectScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ShowAds.h"
#include "frontend/LevelSelect.h"
#include "frontend/moveScroll.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "scenes/LevelContent.h"
#include "scenes/LoadingOverlay.h"
#include "scenes/SceneKit.h"
#include "state/SceneNames.h"
#include "state/Selection.h"

using namespace SceneKit;

namespace {

constexpr Widget::Rect kView{40, 200, 1200, 260};
constexpr float kButtonSize = 200.0f;
constexpr float kButtonStep = 220.0f;
// The two play buttons side by side, never one over the other: the automatic
// one shows on its timer, also after a level was tapped, and a tap meant for
// the tapped level must not land on it.
constexpr Widget::Rect kPlay{660, 560, 200, 70};
constexpr Widget::Rect kPlayAuto{420, 560, 200, 70};

GameObject* Overlay(const std::string& name, GameObject* parent, Widget::Rect rect,
                    const std::string& sprite, glm::vec4 color) {
    GameObject* o = Node(name, parent, false);
    auto* image = o->AddComponent<Image>();
    image->rect = rect;
    image->sprite = sprite;
    image->color = color;
    return o;
}

// Level `level` of a list: its number (child 0), highlight (1), the highest
// level's marker (2 = child count - 3), a frame (3) and the lock (last).
Button* LevelButton(GameObject* row, int level, const Ref<LevelSelect>& list) {
    const Widget::Rect rect{kView.x + 20.0f + kButtonStep * static_cast<float>(level - 1),
                            kView.y + 30.0f, kButtonSize, kButtonSize};
    Button* b = ButtonFor("PlayLevel_" + std::to_string(level), row, std::to_string(level), rect,
                          Bind(list, &LevelSelect::PlayLevel, level));
    GameObject* o = b->gameObject();
    // The number is what the player looks for: large, on the button's face,
    // below where a lock draws its padlock.
    Text* number = o->GetChild(0)->GetComponent<Text>();
    number->fontSize = 72;
    number->rect = {rect.x, rect.y + 60, rect.w, rect.h - 70};
    Overlay("selected", o, rect, "highlight", {1.0f, 0.85f, 0.2f, 0.5f});
    Overlay("current", o, rect, "current_level", {0.3f, 0.9f, 0.3f, 0.6f});
    auto* frame = Node("frame", o)->AddComponent<Image>();
    frame->rect = rect;
    frame->sprite = "frame";  // a rim: a plain image would cover the button and its number
    frame->color = {1.0f, 1.0f, 1.0f, 0.35f};
    Overlay("lock", o, rect, "lock", {0.0f, 0.0f, 0.0f, 0.6f});
    return b;
}

// The row slides with the view's position, so what is drawn and tapped is
// the part of the row inside the view: 0 its first level at the left, 1 its
// last one at the right.
void FollowScroll(ScrollView& view, int levels) {
    // The buttons with 20 of margin at either end.
    const float width = kButtonStep * static_cast<float>(levels) + 20.0f;
    const float travel = std::max(0.0f, width - kView.w);
    std::vector<std::pair<Ref<Widget>, float>> widgets;
    for (Widget* w : view.content->GetComponentsInChildren<Widget>(true))
        widgets.emplace_back(w, w->rect.x);
    view.AddListener([widgets, travel](float position) {
        for (const auto& [widget, x] : widgets)
            if (widget) widget->rect.x = x - travel * position;
    });
}

}  // namespace

void BuildLevelSelectScene() {
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));

    GameObject* screen = Node("LevelSelect", nullptr, false);
    auto* ls = screen->AddComponent<LevelSelect>();
    const Ref<LevelSelect> self(ls);

    GameObject* canvas = Node("Canvas");
    GameObject* ads = Node("canvas_for_ads", canvas);
    ads->AddComponent<ShowAds>()->banner = true;
    ls->canvas_for_ads = ads;
    ls->coins = CoinBalance("coins", canvas, {1060, 20, 200, 50});

    // One scrolling row of buttons per set, hidden until the list picks its own.
    for (int set = 0; set < Selection::kSets; ++set) {
        GameObject* view =
            Panel(LevelContent::kSetNames[static_cast<size_t>(set)], canvas, kView, false);
        auto* scroll = view->AddComponent<ScrollView>();
        scroll->rect = kView;
        GameObject* row = Node("content", view);
        scroll->content = row;
        const int levels = static_cast<int>(content.sets[static_cast<size_t>(set)].size());
        auto& buttons = ls->Buttons(set);
        for (int level = 1; level <= levels; ++level)
            buttons.emplace_back(LevelButton(row, level, self));
        FollowScroll(*scroll, levels);
        auto* mover = view->AddComponent<moveScroll>();
        mover->my_scrol = scroll;
        // The last level at the right end.
        mover->factor = levels > 1 ? 1.0f / static_cast<float>(levels - 1) : 0.0f;
        ls->all_levels.emplace_back(view);
    }

    LoadingOverlayConfig loading;
    loading.name = "Load_Screen";
    loading.scene_index = Scenes::kGunSelection;
    GameObject* overlay = BuildLoadingOverlay(canvas, loading);
    ls->Load_Screen = overlay;
    // Both play buttons play through slect_level_btn, 0 the tapped level and 1
    // the automatic one; the overlay is the list's configuration only.
    ls->select_btn =
        ButtonFor("select_btn", canvas, "Play", kPlay, Bind(self, &LevelSelect::slect_level_btn, 0))
            ->gameObject();
    ls->select_btn_auto = ButtonFor("select_btn_auto", canvas, "Continue", kPlayAuto,
                                    Bind(self, &LevelSelect::slect_level_btn, 1))
                              ->gameObject();
    ls->select_btn_auto->SetActive(false);

    ButtonFor("BackBtn", canvas, "Back", {20, 20, 160, 56}, Bind(self, &LevelSelect::BackBtn));

    screen->SetActive(true);
}
