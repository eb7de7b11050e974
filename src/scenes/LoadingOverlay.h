#pragma once
#include <functional>
#include <string>

class GameObject;

// How one screen's loading overlay is configured (the fields of loading_ and
// ads_or_panels that are scene data).
struct LoadingOverlayConfig {
    std::string name = "loading";
    bool no_need_for_choice = false;  // show one random panel and wait instead of loading
    float time_to_load = 2.0f;        // scaled seconds before the load
    bool back_btn = false;            // load the previous build index instead of scene_index
    int scene_index = 0;
    bool sceneload_ = true;  // after a panel is dismissed: load (true) or just close
    int panels = 0;          // how many panels to choose from
    bool win_panel = false;
    bool off_after_complete = false;
    float value = 5.0f;  // the bar's speed factor: full in 10 / value seconds
    // When set, the screen moves on itself: this runs once the bar is full, and
    // the overlay has no load of its own (no ads_or_panels).
    std::function<void()> when_full;
};

// The loading overlay: a hidden full-screen object carrying the progress bar
// ("filler", "slider_number", "numbers") and the load, shown by the screen that
// moves on; its panels ("panel_0", ...) each have a "no" button, one shown at a
// time. Returns the overlay object.
GameObject* BuildLoadingOverlay(GameObject* canvas, const LoadingOverlayConfig& config);
