/*
 * Drives the UI widgets by direct calls and checks hit areas, clicks, value limits and copying.
 * Many tests are tables of inputs and expected results, and listeners append to vectors so that
 * the number and order of notifications can be compared. The common rule for sliders, scroll views
 * and scrollbars is that a value is first brought within its limits, and listeners hear of it only
 * if the result differs from the value already held.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "support/WorldFixture.h"

namespace {

class WidgetTest : public WorldFixture {};

TEST_F(WidgetTest, ContainsTakesLeftAndTopEdgesButNotRightAndBottom) {
    Widget w;
    // The rect is x, y, width, height, so it covers 100 to 300 across and 50 to 90 down. Leaving
    // out 300 and 90 keeps a point on a shared edge from belonging to two neighbouring widgets.
    w.rect = {100, 50, 200, 40};
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {
        {100, 50, true},  {299.9f, 89.9f, true}, {300, 60, false},
        {150, 90, false}, {99.9f, 60, false},    {150, 49.9f, false},
    };
    for (auto& c : cases) EXPECT_EQ(w.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;

    // Without width or height, even the corner lies on the excluded edge.
    w.rect = {10, 10, 0, 0};
    EXPECT_FALSE(w.Contains(10, 10));
}

TEST_F(WidgetTest, ButtonClicksOnlyWhenShownEnabledAndInteractable) {
    // Each value is one reason to refuse a click. The objects are built anew for every pass, so
    // the reasons are tested one at a time.
    enum class Block { None, HiddenParent, HiddenSelf, Disabled, NotInteractable, Destroyed };
    for (Block block : {Block::None, Block::HiddenParent, Block::HiddenSelf, Block::Disabled,
                        Block::NotInteractable, Block::Destroyed}) {
        GameObject* menu = GameObject::Create("Menu");
        GameObject* play = GameObject::Create("Play", menu);
        auto* button = play->AddComponent<Button>();
        int clicks = 0;
        // Owns the button past the destruction of its object; without it the raw pointer used for
        // Click below could dangle.
        std::shared_ptr<Object> keep;
        button->AddListener([&] { ++clicks; });
        switch (block) {
            case Block::None:
                break;
            case Block::HiddenParent:
                menu->SetActive(false);
                break;
            case Block::HiddenSelf:
                play->SetActive(false);
                break;
            case Block::Disabled:
                button->SetEnabled(false);
                break;
            case Block::NotInteractable:
                button->interactable = false;
                break;
            case Block::Destroyed:
                keep = button->shared_from_this();  // a handler may outlive its button
                GameObject::Destroy(play);
                Step();
                break;
        }
        bool expected = block == Block::None;
        // The return value and the count must agree: a refused click reports false and runs no
        // action.
        EXPECT_EQ(button->Click(), expected) << static_cast<int>(block);
        EXPECT_EQ(clicks, expected ? 1 : 0) << static_cast<int>(block);
    }
}

TEST_F(WidgetTest, ButtonListChangesDuringAClickApplyToTheNextClick) {
    auto* button = GameObject::Create("Retry")->AddComponent<Button>();
    std::vector<std::string> calls;
    // This action empties the list it is being called from. The click has to work on the actions
    // as they stood when it began, so "second" still runs and "added" waits. The running action
    // must stay alive too, as it uses its captures after the removal.
    button->AddListener([&] {
        calls.push_back("first");
        button->RemoveAllListeners();
        button->AddListener([&] { calls.push_back("added"); });
    });
    button->AddListener([&] { calls.push_back("second"); });
    button->onClick.push_back(nullptr);  // an empty action is skipped, not thrown on

    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST_F(WidgetTest, SliderClampsAndRoundsToItsLimits) {
    // Whole numbers are kept inside the limits: 0.5..3.7 holds 1 to 3, so 3.6, which rounds to 4,
    // ends at 3. Reversed limits are read as if swapped, so with 5..1 an input of 0 becomes 1.
    struct Case {
        float min, max;
        bool whole;
        float input, expected;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f},
        {0, 1, false, -3, 0},
        {0, 1, false, 7, 1},
        {0, 10, true, 3.4f, 3},
        {0, 10, true, 3.5f, 4},
        {0, 10, true, 12.6f, 10},
        {0.5f, 3.7f, true, 3.6f, 3},     // rounding up would leave the range
        {0.5f, 3.7f, true, 0.6f, 1},     // and so would rounding down
        {0.2f, 0.8f, true, 0.5f, 0.5f},  // no whole number inside: clamped only
        {5, 1, false, 0, 1},             // limits the wrong way round
    };
    // One slider serves all cases and keeps its state between them, so every case sets both limits
    // and the rounding flag before the value.
    auto* slider = GameObject::Create("Volume")->AddComponent<Slider>();
    for (auto& c : cases) {
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.input);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " " << c.input;
    }

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = false;
    slider->SetValue(8);
    slider->maxValue = 5;  // limits changed after the value was set
    // No setter runs after the limit moved, yet the value read must obey it: the 8 set earlier
    // reads as 5, the top of 0..5, hence a normalized 1.
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

TEST_F(WidgetTest, SliderNotifiesOnlyRealChanges) {
    auto* slider = GameObject::Create("Sensitivity")->AddComponent<Slider>();
    std::vector<float> seen;
    slider->AddListener([&](float v) { seen.push_back(v); });

    slider->SetValue(0.5f);
    slider->SetValue(0.5f);  // unchanged
    slider->SetValue(1);
    slider->SetValue(4);  // clamps to the value it already has
    // NaN must not reach the listener. It equals nothing, itself included, so a plain "has it
    // changed" test would let it through.
    slider->SetValue(NAN);
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1}));
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);

    slider->SetNormalizedValue(0.75f);
    EXPECT_EQ(seen.back(), 0.75f);
}

TEST_F(WidgetTest, ScrollPositionsClampAndNotifyOnlyOnChange) {
    GameObject* shop = GameObject::Create("Shop");
    auto* view = shop->AddComponent<ScrollView>();
    auto* bar = shop->AddComponent<Scrollbar>();
    std::vector<float> viewSeen, barSeen;
    view->AddListener([&](float v) { viewSeen.push_back(v); });
    bar->AddListener([&](float v) { barSeen.push_back(v); });

    // Six inputs give three notifications: 0.4 counts once, 2 becomes 1, 5 becomes the same 1 and
    // stays silent, -1 becomes 0, and NaN is ignored.
    for (float v : {0.4f, 0.4f, 2.0f, 5.0f, -1.0f, NAN}) {
        view->SetHorizontalNormalizedPosition(v);
        bar->SetValue(v);
    }
    EXPECT_EQ(viewSeen, (std::vector<float>{0.4f, 1, 0}));
    EXPECT_EQ(barSeen, viewSeen);

    view->SetHorizontalNormalizedPositionWithoutNotify(0.3f);
    bar->SetValueWithoutNotify(0.3f);
    EXPECT_EQ(viewSeen.size(), 3u);
    EXPECT_EQ(barSeen.size(), 3u);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.3f);
}

TEST_F(WidgetTest, CopiedScrollViewScrollsItsOwnContent) {
    GameObject* original = GameObject::CreateTemplate("Strip");
    GameObject* content = GameObject::Create("Content", original);
    original->AddComponent<ScrollView>()->content = content;

    // Copying has to redirect the content reference from the template's child to the copy's own;
    // otherwise scrolling the copy would move the template's strip.
    GameObject* copy = GameObject::Instantiate(*original);
    auto* view = copy->GetComponent<ScrollView>();
    // Stops here on an empty reference, since two nulls would pass the comparison below.
    ASSERT_TRUE(view->content);
    EXPECT_EQ(view->content.Get(), copy->FindChild("Content"));
}

TEST_F(WidgetTest, FillAmountStaysWithinZeroAndOne) {
    auto* bar = GameObject::Create("Timer")->AddComponent<Image>();
    // NaN follows a case that left the image at 1, so the expected 0 shows that it is turned into
    // empty and not ignored as the slider does. Infinity is simply clamped to 1.
    struct Case {
        float input, expected;
    } cases[] = {{0.3f, 0.3f}, {-0.5f, 0}, {1.5f, 1}, {NAN, 0}, {INFINITY, 1}};
    for (auto& c : cases) {
        bar->SetFillAmount(c.input);
        EXPECT_FLOAT_EQ(bar->fillAmount, c.expected) << c.input;
    }
}

}  // namespace
