#include "scenes/LoadingOverlay.h"

#include <string>
#include <utility>

#include "ads/ShowAds.h"
#include "ads/banner_off.h"
#include "frontend/ads_or_panels.h"
#include "frontend/loading_.h"
#include "platform/ui/Image.h"
#include "scenes/SceneKit.h"

using namespace SceneKit;

namespace {

// Scene glue for screens that move on by themselves: runs their action once
// per showing, on the first frame the bar is full.
class WhenBarFull : public Component {
  public:
    Ref<Image> bar;
    std::function<void()> action;

    void OnEnable() override { done_ = false; }
    void Update() override {
        if (done_ || !bar || bar->fillAmount <= 0.99f) return;
        done_ = true;
        if (action) action();
    }
    void References(RefVisitor& v) override { v(bar); }

  private:
    bool done_ = false;
};

constexpr Widget::Rect kBar{340, 600, 600, 24};

}  // namespace

GameObject* BuildLoadingOverlay(GameObject* canvas, const LoadingOverlayConfig& config) {
    GameObject* overlay = Panel(config.name, canvas, {0, 0, 1280, 720}, false);
    Label("loading_text", overlay, "Loading...", {540, 550, 200, 40});

    // What the overlay does comes before the bar on the object, so a panel
    // overlay has switched off the bar's own closing before the bar starts.
    ads_or_panels* flow = nullptr;
    if (!config.when_full) {
        flow = overlay->AddComponent<ads_or_panels>();
        flow->no_need_for_choice = config.no_need_for_choice;
        flow->time_to_load = config.time_to_load;
        flow->back_btn = config.back_btn;
        flow->scene_index = config.scene_index;
        flow->sceneload_ = config.sceneload_;
        flow->win_panel = config.win_panel;
    }
    auto* bar = overlay->AddComponent<loading_>();
    bar->value = config.value;
    bar->off_after_complete = config.off_after_complete;
    // The overlay's ads come on when a panel is dismissed; while it is up the
    // banners of the screen below go.
    overlay->AddComponent<ShowAds>()->SetEnabled(false);
    Node("banner_off", overlay)->AddComponent<banner_off>()->loading_ = overlay;

    GameObject* fillerObject = Node("filler", overlay);
    auto* filler = fillerObject->AddComponent<Image>();
    filler->rect = kBar;
    filler->filled = true;
    filler->fillAmount = 0;
    filler->color = {0.95f, 0.75f, 0.2f, 1.0f};
    bar->filler = filler;
    Slider* slider = SliderFor("slider_number", overlay, {340, 640, 600, 20}, 0, 1);
    slider->interactable = false;
    bar->slider_number = slider;
    bar->numbers = Label("numbers", overlay, "0%", {960, 596, 120, 32});

    if (flow) {
        for (int i = 0; i < config.panels; ++i) {
            GameObject* panel =
                Panel("panel_" + std::to_string(i), overlay, {340, 160, 600, 400}, false);
            // One panel is shown at a time, so each one's button has the same name.
            Ref<ads_or_panels> owner = flow;
            ButtonFor("no", panel, "Close", {540, 480, 200, 56}, Bind(owner, &ads_or_panels::no));
            flow->panels.push_back(panel);
        }
    }
    if (config.when_full) {
        auto* glue = overlay->AddComponent<WhenBarFull>();
        glue->bar = filler;
        glue->action = config.when_full;
    }
    return overlay;
}
