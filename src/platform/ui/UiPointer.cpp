/*
 * Finds the widget under a layout point and carries one press from Press through Move to Release
 * or Cancel. Each lookup walks the World's roots afresh: MarkControls notes which subtrees hold
 * controls, Collect lists the widgets that can take the pointer with their clips, and TopmostAt
 * picks the last match. The held widget, its scroll view and the drag flag live in one shared
 * state. Sliders and scrollbars follow the pointer from the press on, while a button acts only in
 * Release.
 */
#include "platform/ui/UiPointer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Half-open, so a point on the edge between two neighbours belongs to one of them. Cut only
// narrows it; without overlap x1 ends up at or below x0, or y1 at or below y0, and Contains is
// false everywhere.
struct Clip {
    float x0 = -std::numeric_limits<float>::infinity(), y0 = x0;
    float x1 = std::numeric_limits<float>::infinity(), y1 = x1;
    bool Contains(glm::vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
    Clip Cut(const Widget::Rect& r) const {
        // One NaN or infinity among the four makes the sum non-finite, so a single test covers
        // them.
        if (!std::isfinite(r.x + r.y + r.w + r.h)) return {0, 0, 0, 0};  // lets nothing through
        return {std::max(x0, r.x), std::max(y0, r.y), std::min(x1, r.x + r.w),
                std::min(y1, r.y + r.h)};
    }
};

struct Candidate {
    Widget* widget;
    Clip clip;
};

bool Shown(const Component& c) {
    return c.enabled() && !c.IsDestroyed();
}

bool Live(const GameObject& o) {
    return o.activeInHierarchy() && !o.IsDestroyed();
}

// interactable is not looked at, so a control that is switched off still takes the press instead
// of letting it through as a shot.
bool IsControl(const Widget& w) {
    return dynamic_cast<const Button*>(&w) || dynamic_cast<const Slider*>(&w) ||
           dynamic_cast<const ScrollView*>(&w) || dynamic_cast<const Scrollbar*>(&w);
}

const ScrollView* ShownScrollView(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* view = dynamic_cast<const ScrollView*>(c.get()); view && Shown(*view))
            return view;
    return nullptr;
}

// Marks every live object whose subtree (itself included) holds a shown control;
// returns whether o's does.
bool MarkControls(const GameObject& o, std::unordered_set<const GameObject*>& marked) {
    if (!Live(o)) return false;
    bool has = false;
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<const Widget*>(c.get()); w && Shown(*w) && IsControl(*w))
            has = true;
    // The call stands before the || so that every child is walked and marked; the other way round,
    // siblings after the first hit would stay unmarked.
    for (const auto& child : o.children()) has = MarkControls(*child, marked) || has;
    if (has) marked.insert(&o);
    return has;
}

// Lists a parent before its children and earlier siblings before later ones, so what comes later
// counts as lying on top.
void Collect(const GameObject& o, Clip clip, const std::unordered_set<const GameObject*>& marked,
             std::vector<Candidate>& out) {
    if (!Live(o)) return;
    const bool covers = marked.count(&o) > 0;
    for (const auto& c : o.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w || !Shown(*w)) continue;
        // An image or text takes the pointer only as the background of controls.
        if (IsControl(*w) || (covers && (dynamic_cast<Image*>(w) || dynamic_cast<Text*>(w))))
            out.push_back({w, clip});
    }
    // Cut after this object's own widgets are listed, so a view limits its descendants but not
    // itself.
    if (const ScrollView* view = ShownScrollView(o)) clip = clip.Cut(view->rect);
    for (const auto& child : o.children()) Collect(*child, clip, marked, out);
}

// Takes two passes because whether an image lies behind controls depends on descendants that
// Collect has not reached yet.
std::vector<Candidate> Candidates() {
    std::unordered_set<const GameObject*> marked;
    const auto roots = World::Get().Roots();
    for (GameObject* root : roots) MarkControls(*root, marked);
    std::vector<Candidate> out;
    for (GameObject* root : roots) Collect(*root, Clip{}, marked, out);
    return out;
}

// Starts at the parent, so a view on the widget's own object is not found.
ScrollView* EnclosingScrollView(const Widget& w) {
    for (const GameObject* o = w.gameObject() ? w.gameObject()->parent() : nullptr; o;
         o = o->parent())
        if (const ScrollView* view = ShownScrollView(*o)) return const_cast<ScrollView*>(view);
    return nullptr;
}

// How far the view's position moves for one layout unit of drag: the content
// follows the pointer over the part of it that does not fit the view.
float ScrollPerUnit(const ScrollView& view) {
    if (!view.content) return 0.0f;
    float left = std::numeric_limits<float>::infinity(), right = -left;
    for (Widget* w : view.content->GetComponentsInChildren<Widget>()) {
        if (w->rect.w <= 0) continue;
        left = std::min(left, w->rect.x);
        right = std::max(right, w->rect.x + w->rect.w);
    }
    // Content from 0 to 1000 in a view 600 wide leaves 400 to travel, so one unit of drag moves
    // 0.0025. With no widget counted the travel is minus infinity and the result 0.
    const float travel = right - left - view.rect.w;
    return travel > 0.0f ? 1.0f / travel : 0.0f;
}

void SetSliderFrom(Slider& slider, glm::vec2 p) {
    if (!slider.interactable) return;
    const auto& r = slider.rect;
    // A tall slider runs from its bottom (min) to its top (max).
    const bool vertical = r.h > r.w;
    const float span = vertical ? r.h : r.w;
    if (span <= 0.0f) return;
    // A tall slider at y 100 and 200 high, pressed at y 150, gets (300 - 150) / 200 = 0.75. Points
    // past the ends are clamped by SetNormalizedValue.
    slider.SetNormalizedValue(vertical ? (r.y + r.h - p.y) / span : (p.x - r.x) / span);
}

// The handle's middle goes where the pointer is, as far as the track allows.
void SetScrollbarFrom(Scrollbar& bar, glm::vec2 p) {
    if (!bar.interactable) return;
    const auto& r = bar.rect;
    const bool vertical = r.h > r.w;
    const float span = vertical ? r.h : r.w;
    // A non-finite size counts as a handle as long as the track, which leaves no free length and
    // ends at the return below.
    const float size = std::isfinite(bar.size) ? std::clamp(bar.size, 0.0f, 1.0f) : 1.0f;
    const float free = span * (1.0f - size);
    if (free <= 0.0f) return;
    const float at = vertical ? p.y - r.y : p.x - r.x;
    // On a track 200 long with size 0.2 the handle takes 40 and 160 stay free; a pointer 100 along
    // gives (100 - 20) / 160 = 0.5.
    bar.SetValue((at - span * size * 0.5f) / free);
}

struct State {
    glm::vec2 position{-1.0f};
    Ref<Widget> held;
    Ref<ScrollView> scroll;  // the view a drag from the held widget moves
    glm::vec2 pressedAt{0.0f};
    float scrollAtPress = 0.0f;
    bool dragging = false;  // the press became a scroll; it no longer clicks
};

State state;
StaticReset resetState{[] { state = State{}; }};

}  // namespace

Widget* UiPointer::TopmostAt(glm::vec2 p) {
    const auto candidates = Candidates();
    // Searched from the back, where the topmost widgets are. The clip test keeps parts scrolled
    // out of a view from taking the pointer.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (it->clip.Contains(p) && it->widget->Contains(p.x, p.y)) return it->widget;
    return nullptr;
}

bool UiPointer::Press(glm::vec2 p) {
    // A press that was never released is dropped here without a click.
    Cancel();
    state.position = p;
    Widget* target = TopmostAt(p);
    if (!target) return false;
    state.held = target;
    state.pressedAt = p;
    // Sliders and scrollbars use the drag themselves, so they get no view to scroll even when they
    // sit inside one.
    if (auto* view = dynamic_cast<ScrollView*>(target))
        state.scroll = view;
    else if (!dynamic_cast<Slider*>(target) && !dynamic_cast<Scrollbar*>(target))
        state.scroll = EnclosingScrollView(*target);
    if (state.scroll) state.scrollAtPress = state.scroll->horizontalNormalizedPosition();
    if (auto* slider = dynamic_cast<Slider*>(target)) SetSliderFrom(*slider, p);
    if (auto* bar = dynamic_cast<Scrollbar*>(target)) SetScrollbarFrom(*bar, p);
    return true;
}

void UiPointer::Move(glm::vec2 p) {
    state.position = p;
    Widget* held = state.held.Get();
    if (!held) return;
    if (auto* slider = dynamic_cast<Slider*>(held)) {
        SetSliderFrom(*slider, p);
        return;
    }
    if (auto* bar = dynamic_cast<Scrollbar*>(held)) {
        SetScrollbarFrom(*bar, p);
        return;
    }
    ScrollView* view = state.scroll.Get();
    if (!view) return;
    // Measured from the press, not the last move, so rounding does not pile up. Pressed at
    // position 0.5 with 0.0025 per unit, a drag of 100 units left gives 0.75.
    const float dx = p.x - state.pressedAt.x;
    // A press on a view's own background scrolls at once; one on a button in
    // it only once it clearly moves, so a tap still clicks.
    if (!state.dragging && (held == view || std::abs(dx) > kDragSlop)) state.dragging = true;
    if (!state.dragging) return;
    // Dragging left shows more of the right end.
    view->SetHorizontalNormalizedPosition(state.scrollAtPress - dx * ScrollPerUnit(*view));
}

void UiPointer::Release(glm::vec2 p) {
    state.position = p;
    Widget* held = state.held.Get();
    const bool dragged = state.dragging;
    // Clears the state before Click, so the actions run with nothing captured; held and dragged
    // were copied out first for that reason.
    Cancel();
    auto* button = dynamic_cast<Button*>(held);
    if (!button || dragged) return;
    // Sliding off the button before letting go gives no click.
    if (TopmostAt(p) == button) button->Click();
}

bool UiPointer::Captured() {
    return state.held.Get() != nullptr;
}

// Lets go without a click. The position stays, so Hovered goes on answering for the last known
// place.
void UiPointer::Cancel() {
    state.held = nullptr;
    state.scroll = nullptr;
    state.dragging = false;
}

glm::vec2 UiPointer::Position() {
    return state.position;
}

Button* UiPointer::Hovered() {
    // Null also when something other than a button is topmost, even if a button lies beneath it.
    return dynamic_cast<Button*>(TopmostAt(state.position));
}

Widget* UiPointer::Held() {
    return state.held.Get();
}
