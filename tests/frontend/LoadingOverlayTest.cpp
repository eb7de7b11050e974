/*
 * Builds one loading overlay from a config, shows it and checks when its bar fills, when it loads
 * a scene or hides, and how its panels behave. Timing starts with Show, and the tests look just
 * before and just after the expected moment. Two clocks matter: loading the target follows scaled
 * time and stops when timeScale is 0, while hiding and the choice of a panel follow real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/ShowAds.h"
#include "frontend/ads_or_panels.h"
#include "frontend/loading_.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "scenes/LoadingOverlay.h"
#include "support/WorldFixture.h"

namespace {

// Two scenes: index 3 empty, index 4 holding one overlay built from config.
class LoadingOverlay : public WorldFixture {
  protected:
    void Build(const LoadingOverlayConfig& config) {
        // Kept as a member because the scene's builder runs inside LoadNow and reads it through
        // this. That builder also sets overlay_, so the accessors below are usable only after
        // Build.
        config_ = config;
        SceneManager::SetBuildList({
            {3, "Three", [] {}},
            {4, "Four",
             [this] { overlay_ = BuildLoadingOverlay(GameObject::Create("Canvas"), config_); }},
        });
        world().LoadNow(4);
    }
    GameObject& Overlay() { return *overlay_; }
    void Show() { overlay_->SetActive(true); }
    loading_& Bar() { return *overlay_->GetComponent<loading_>(); }
    ads_or_panels& Flow() { return *overlay_->GetComponent<ads_or_panels>(); }
    std::vector<int> ShownPanels() {
        std::vector<int> shown;
        for (size_t i = 0; i < Flow().panels.size(); ++i)
            if (Flow().panels[i]->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    static int Active() { return SceneManager::GetActiveScene().buildIndex; }
    // Counts whole-line matches in the log captured so far, which is why a test that loops has to
    // clear the log between rounds.
    long Count(const std::string& line) const {
        const auto lines = Lines();
        return std::count(lines.begin(), lines.end(), line);
    }

  private:
    LoadingOverlayConfig config_;
    Ref<GameObject> overlay_;
};

TEST_F(LoadingOverlay, LoadsItsTargetAfterTwoScaledSecondsAndWaitsWhileTimeIsFrozen) {
    struct Case {
        bool back_btn;
        int scene_index;
    } cases[] = {{true, 0}, {false, 3}};
    // With back_btn the overlay goes from scene 4 to 3 although scene_index is 0; without it,
    // scene_index names the target.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back_btn ? "back" : "scene_index");
        LoadingOverlayConfig config;
        config.back_btn = c.back_btn;
        config.scene_index = c.scene_index;
        Build(config);
        Show();
        Time::timeScale = 0.0f;
        // Five frozen seconds must not count: the load still needs the full two seconds once time
        // runs again.
        RunFor(5);
        EXPECT_EQ(Active(), 4);
        Time::timeScale = 1.0f;
        RunFor(1.95);
        EXPECT_EQ(Active(), 4);
        RunFor(0.1);
        EXPECT_EQ(Active(), 3);
    }
}

TEST_F(LoadingOverlay, TheBarStopsAtItsFirstValueAboveNinetyNineHundredths) {
    struct Case {
        float value;
        const char* text;  // where it stops
    } cases[] = {{5.0f, "99%"}, {119.4f, "99%"}, {150.0f, "100%"}};
    // The bar stops at the first value above 0.99, so how far it overshoots depends on its speed.
    // That is why the fastest case ends on 100% and the others on 99%.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        LoadingOverlayConfig config;
        config.value = c.value;
        // Puts the scene load far beyond the 200 frames, so the overlay survives until the bar has
        // stopped.
        config.time_to_load = 100;
        Build(config);
        Show();
        std::vector<float> fills;
        for (int frame = 0; frame < 200; ++frame) {
            Step();
            fills.push_back(Bar().filler->fillAmount);
        }
        EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
        const auto stop =
            std::find_if(fills.begin(), fills.end(), [](float f) { return f > 0.99f; });
        ASSERT_NE(stop, fills.end());
        // Exact equality is meant: once past the limit the fill must stay as it is, not creep on.
        EXPECT_TRUE(std::all_of(stop, fills.end(), [&](float f) { return f == *stop; }));
        EXPECT_FLOAT_EQ(Bar().slider_number->value(), *stop);
        EXPECT_EQ(Bar().numbers->text, c.text);

        // Shown again, it starts over.
        Overlay().SetActive(false);
        Show();
        // Read without a Step in between, so the reset has to happen on activation and not in the
        // next frame.
        EXPECT_EQ(Bar().filler->fillAmount, 0.0f);
        EXPECT_EQ(Bar().slider_number->value(), 0.0f);
    }
}

TEST_F(LoadingOverlay, OffAfterCompleteHidesItselfAfterTwoSecondsOfRealTime) {
    LoadingOverlayConfig config;
    config.off_after_complete = true;
    config.time_to_load = 100;
    Build(config);
    Show();
    EXPECT_EQ(Count("going"), 1);
    // Frozen on purpose: the overlay must hide even while the game is paused.
    Time::timeScale = 0.0f;
    RunFor(1.95);
    EXPECT_TRUE(Overlay().activeSelf());
    RunFor(0.1);
    EXPECT_FALSE(Overlay().activeSelf());
}

TEST_F(LoadingOverlay, APanelOverlayShowsOneRandomPanelAfterTwoSecondsOfRealTime) {
    for (int seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        // Draws the expected panel first, then seeds again so that the overlay repeats the same
        // draw. This holds only while nothing else takes a random number in between.
        Random::InitState(seed);
        const int expected = Random::Range(0, 3);
        Random::InitState(seed);
        LoadingOverlayConfig config;
        config.no_need_for_choice = true;
        config.panels = 3;
        config.off_after_complete = true;  // the panel overrides it
        Build(config);
        Show();
        EXPECT_EQ(ads_or_panels::instance.get(), &Flow());
        EXPECT_EQ(Count("panel to be display"), 1);
        // The line belongs to the hiding path, so its absence shows that the panel took
        // precedence.
        EXPECT_EQ(Count("going"), 0);
        Time::timeScale = 0.0f;
        RunFor(1.95);
        EXPECT_TRUE(ShownPanels().empty());
        RunFor(0.1);
        EXPECT_EQ(ShownPanels(), std::vector<int>{expected});
        EXPECT_EQ(Flow().index, expected);
        Time::timeScale = 1.0f;
        // The counts above expect one line per seed, so the log must not carry over.
        Debug::ClearCaptured();
    }
}

TEST_F(LoadingOverlay, DismissingThePanelLoadsOrClosesAndSwitchesTheAdsOn) {
    struct Case {
        bool sceneload_, win_panel;
        int scene;   // active 2.1 s after the dismissal
        bool shown;  // the overlay, then
        bool adsOn;
    } cases[] = {{true, false, 3, true, true},
                 {false, false, 4, false, true},
                 {false, true, 4, false, false}};
    // Dismissal either loads scene 3 with the overlay still up, or closes the overlay and stays in
    // scene 4. The ads come on in both cases unless win_panel is set.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("sceneload_ ") + (c.sceneload_ ? "1" : "0") + " win_panel " +
                     (c.win_panel ? "1" : "0"));
        LoadingOverlayConfig config;
        config.no_need_for_choice = true;
        config.panels = 2;
        config.sceneload_ = c.sceneload_;
        config.win_panel = c.win_panel;
        config.scene_index = 3;
        Build(config);
        Show();
        RunFor(2.05);
        ASSERT_EQ(ShownPanels().size(), 1u);
        EXPECT_EQ(Active(), 4);  // a panel overlay waits for the player
        // Which panel is up is random here, so its button is found through the index the overlay
        // chose.
        auto* no = Flow().panels[Flow().index]->FindChild("no")->GetComponent<Button>();
        ASSERT_TRUE(no->Click());
        EXPECT_TRUE(ShownPanels().empty());
        EXPECT_EQ(Overlay().activeSelf(), c.shown);
        EXPECT_EQ(Overlay().GetComponent<ShowAds>()->enabled(), c.adsOn);
        // The two seconds are counted from the dismissal, not from when the overlay was shown.
        RunFor(1.95);
        EXPECT_EQ(Active(), 4);
        RunFor(0.1);
        EXPECT_EQ(Active(), c.scene);
    }
}

TEST_F(LoadingOverlay, APanelOverlayWithoutPanelsWarnsInsteadOfShowingOne) {
    LoadingOverlayConfig config;
    config.no_need_for_choice = true;
    // The number of panels is left at its default, and the expected warning shows that this is
    // none.
    Build(config);
    Show();
    RunFor(2.1);
    const auto warnings = Debug::Warnings();
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back(), "ads_or_panels: panel 0 of 0 does not exist; none is shown");
}

TEST_F(LoadingOverlay, AScreenThatMovesOnItselfIsCalledOnceWhenTheBarIsFull) {
    int calls = 0;
    LoadingOverlayConfig config;
    config.value = 10.0f;
    config.when_full = [&calls] { ++calls; };
    Build(config);
    // A config with when_full gets no ads_or_panels component, so only the callback can move the
    // screen on.
    EXPECT_EQ(Overlay().GetComponent<ads_or_panels>(), nullptr);  // no load of its own
    Show();
    RunFor(0.95);
    EXPECT_EQ(calls, 0);
    RunFor(0.1);
    EXPECT_EQ(calls, 1);
    // The bar stays full for these three seconds, so a callback tied to the level of the bar and
    // not to the moment it fills would be counted again.
    RunFor(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Active(), 4);
}

}  // namespace
