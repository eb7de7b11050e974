#pragma once
#include <string>

class GameObject;

// How one screen's loading overlay is configured (the fields of loading_ and
// ads_or_panels that are scene data).
struct LoadingOverlaySpec {
    std::string name = "loading";
    bool no_need_for_choice = false;  // show one random panel and wait instead of loading
    float time_to_load = 2.0f;        // scaled seconds before the load
    bool back_btn = false;            // load the previous build index instead of scene_index
    int scene_index = 0;
    bool sceneload_ = true;  // after a panel is dismissed: load (true) or just close
    int panels = 0;          // how many panels to choose from
    bool win_panel = false;
    bool off_after_complete = false;
    float value = 5.0f;  // the bar's speed factor
};

// The loading overlay: a hidden full-screen object carrying the progress bar
// and the load, shown by the screen that moves on. Returns the overlay object.
GameObject* BuildLoadingOverlay(GameObject* canvas, const LoadingOverlaySpec& spec);
