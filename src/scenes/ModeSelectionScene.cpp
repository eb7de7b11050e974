#include "scenes/ModeSelectionScene.h"

#include <array>
#include <string>

#include "ads/ShowAds.h"
#include "ads/panel_of.h"
#include "frontend/env_unlock.h"
#include "platform/ui/Image.h"
#include "scenes/SceneKit.h"
#include "state/ModeSelection.h"
#include "state/Selection.h"

using namespace SceneKit;

namespace {

// Shared by both Next buttons and both Play buttons. The manual and auto button of a pair
// therefore lie exactly on top of each other when both are active.
constexpr Widget::Rect kContinue{540, 520, 200, 70};

// A button whose children the caller adds first (lock, highlight), its caption
// last, so the lock stays child 0 as the screen expects.
Button* BareButton(const std::string& name, GameObject* parent, Widget::Rect rect) {
    // ButtonFor is no use here, because it adds its own Label straight away and that would become
    // child 0.
    auto* button = Node(name, parent)->AddComponent<Button>();
    button->rect = rect;
    return button;
}

void Caption(Button* button, const std::string& text) {
    // Call this after the overlays have been added. Child positions follow the order of creation,
    // and the environment loop below fetches its highlight by position.
    Label("Label", button->gameObject(), text, button->rect);
}

// A mode's name in a band across its button, between the lock's padlock
// above and its "Locked" below.
void NameBand(Button* button, const std::string& text) {
    const Widget::Rect r = button->rect;
    Label("Label", button->gameObject(), text, {r.x, r.y + 85, r.w, 50});
}

Image* Overlay(const std::string& name, GameObject* parent, Widget::Rect rect, bool shown,
               const std::string& sprite, glm::vec4 color) {
    // The overlay takes the same rectangle as its button, since rectangles are absolute in the
    // layout and not relative to the parent.
    GameObject* o = Node(name, parent, shown);
    auto* image = o->AddComponent<Image>();
    image->rect = rect;
    image->sprite = sprite;
    image->color = color;
    return image;
}

constexpr glm::vec4 kLockTint{0.0f, 0.0f, 0.0f, 0.6f};
// Over a lock that is a button of its own: nearly opaque, so the lock's own
// face does not show through and the mode reads as grey and shut.
constexpr glm::vec4 kModeLockTint{0.2f, 0.21f, 0.2f, 0.95f};
constexpr glm::vec4 kLockedInk{0.85f, 0.82f, 0.75f, 1.0f};

// One row of the mode list. The name is also the object's name, which the builder uses later to
// find three of the buttons again.
struct ModeButton {
    const char* name;
    const char* caption;
    int mode;
    const char* locked;  // the message its lock shows; null: always open
};

// Dinosaur hunting first: it is open from the start, each mode opens the next.
constexpr std::array<ModeButton, 4> kModes{{
    {"mode_select_1", "Dinosaur Hunting", Selection::kDinosaur, nullptr},
    {"jungle_mode", "Deer Hunting", Selection::kDeer,
     "Reach level 15 of dinosaur hunting to unlock deer hunting"},
    {"safarimode", "Safari Hunting", Selection::kSafari,
     "Reach level 15 of deer hunting to unlock safari hunting"},
    {"freemode", "Free Hunting", Selection::kFreeHunting,
     "Reach level 15 of safari hunting to unlock free hunting"},
}};

// Indexed by the mode number from Selection::ModeOf, so the order must follow those numbers and
// not the order of kModes. Free hunting has no entry: the level sets shown in its panel belong to
// these three modes.
constexpr std::array<const char*, 3> kModeNames{"Deer", "Dinosaur", "Safari"};

}  // namespace

void BuildModeSelectionScene() {
    GameObject* screen = Node("ModeSelection", nullptr, false);
    auto* ms = screen->AddComponent<ModeSelection>();
    const Ref<ModeSelection> self(ms);

    GameObject* canvas = Node("Canvas");
    GameObject* ads = Node("canvas_ads_off", canvas);
    auto* trigger = ads->AddComponent<ShowAds>();
    trigger->banner = true;
    ms->canvas_ads_off = ads;
    ms->hide_banner.Connect(*trigger, &ShowAds::hide_banner);

    ms->coins = CoinBalance("coins", canvas, {1060, 20, 200, 50})->gameObject();
    // Between the modes and the continue button: the banner takes the bottom edge.
    ms->unlock_text = Label("unlock_text", canvas, "", {190, 456, 900, 50})->gameObject();

    // The environment panel first, so the mode buttons can reach its handlers.
    GameObject* envPanel = Panel("env_panel", canvas, {0, 0, 1280, 720}, false);
    auto* unlock = envPanel->AddComponent<env_unlock>();
    const Ref<env_unlock> envs(unlock);
    ms->env_panel = envPanel;
    for (int set = 0; set < Selection::kSets; ++set) {
        const int env = Selection::EnvironmentOf(set);
        const bool snow = env == Selection::kSnow;
        const Widget::Rect rect{snow ? 660.0f : 340.0f, 220, 280, 220};
        Button* b = BareButton("envirment_" + std::to_string(set), envPanel, rect);
        b->interactable = !snow;  // snow opens by progress
        Overlay("lock", b->gameObject(), rect, snow, "lock", kLockTint);
        Overlay("selected", b->gameObject(), rect, false, "highlight", {1.0f, 0.85f, 0.2f, 0.5f});
        // The panel's buttons run dinosaur, deer, safari (each jungle then snow),
        // not the level sets' order.
        static constexpr const char* kPanelModes[] = {"Dinosaur", "Deer", "Safari"};
        Caption(b, std::string(kPanelModes[set / 2]) + (snow ? " Snow" : " Jungle"));
        const Ref<GameObject> highlight(b->gameObject()->GetChild(1));
        b->AddListener([self, env, highlight] {
            if (self) self->envirment(env);
            if (highlight) highlight->SetActive(true);
        });
        ms->All_Env.emplace_back(b->gameObject());
        unlock->envinment.emplace_back(b->gameObject());
    }
    Button* envManual = ButtonFor("env_select_btn", envPanel, "Play", kContinue,
                                  Bind(self, &ModeSelection::load_levelselection));
    Button* envAuto = ButtonFor("env_select_btn_auto", envPanel, "Play", kContinue,
                                Bind(self, &ModeSelection::selctor_level));
    ms->env_select_btn = envManual->gameObject();
    ms->env_select_btn_auto = envAuto->gameObject();
    unlock->select_auto = envAuto->gameObject();

    GameObject* freePanel = Panel("env_free_mode", canvas, {0, 0, 1280, 720}, false);
    ms->env_free_mode = freePanel;
    // Picking a variant takes the banner away for good; closing the panel brings it back.
    auto* freeAds = freePanel->AddComponent<panel_of>();
    freeAds->panel_ = freePanel;
    freeAds->ads_to_off = ads;
    const Ref<panel_of> freeAdsRef(freeAds);
    ButtonFor("panel_off", freePanel, "Back", {20, 640, 160, 56}, [freeAdsRef] {
        if (!freeAdsRef) return;
        freeAdsRef->panel_off();
        freeAdsRef->ads_on();
    });
    for (int variant = 0; variant < Selection::kSets; ++variant) {
        const int mode = Selection::ModeOf(variant);
        const bool snow = Selection::EnvironmentOf(variant) == Selection::kSnow;
        const Widget::Rect rect{190.0f + 320.0f * static_cast<float>(mode), snow ? 400.0f : 160.0f,
                                260, 200};
        ButtonFor("free_mode_indexe_" + std::to_string(variant), freePanel,
                  std::string(kModeNames[static_cast<size_t>(mode)]) + (snow ? " Snow" : " Jungle"),
                  rect, [self, variant, freeAdsRef] {
                      if (freeAdsRef) freeAdsRef->ads_off();
                      if (self) self->free_mode_indexe(variant);
                  });
    }

    GameObject* modes = Node("modes", canvas);
    unlock->modes = modes;
    for (size_t i = 0; i < kModes.size(); ++i) {
        const ModeButton& m = kModes[i];
        const Widget::Rect rect{70.0f + 300.0f * static_cast<float>(i), 220, 260, 220};
        Button* b = BareButton(m.name, modes, rect);
        if (m.locked) {
            b->interactable = false;
            // The lock itself answers a tap with how to open the mode. It is
            // drawn as a lock over the whole button (its padlock above the
            // mode's name), with a small "Locked" under the name, so the
            // name stays readable.
            auto* lock = BareButton("message_" + std::to_string(m.mode), b->gameObject(), rect);
            lock->AddListener(Bind(self, &ModeSelection::message, std::string(m.locked)));
            Overlay("lock", lock->gameObject(), rect, true, "lock", kModeLockTint);
            Text* note = Label("locked_text", lock->gameObject(), "Locked",
                               {rect.x, rect.y + rect.h - 60, rect.w, 40});
            note->fontSize = 20;
            note->color = kLockedInk;
        } else {
            Overlay("lock", b->gameObject(), rect, false, "lock", kLockTint);
        }
        NameBand(b, m.caption);
        const int mode = m.mode;
        b->AddListener([self, envs, mode] {
            if (self) self->mode_select(mode);
            if (!envs) return;
            // Each mode's own pair of environment buttons.
            if (mode == Selection::kDinosaur) envs->safari_selection(mode);
            if (mode == Selection::kDeer) envs->deer_selection(mode);
            if (mode == Selection::kSafari) envs->dino_selection(mode);
        });
    }
    ms->jungle_mode = modes->FindChild("jungle_mode");
    ms->safarimode = modes->FindChild("safarimode");
    ms->freemode = modes->FindChild("freemode");
    Button* modeManual = ButtonFor("mode_select_btn", modes, "Next", kContinue,
                                   Bind(self, &ModeSelection::envment_panel_show, 0));
    Button* modeAuto = ButtonFor("mode_select_btn_auto", modes, "Next", kContinue,
                                 Bind(self, &ModeSelection::envment_panel_show, 1));
    ms->mode_select_btn = modeManual->gameObject();
    ms->mode_select_btn_auto = modeAuto->gameObject();

    ButtonFor("back_btn", canvas, "Back", {20, 20, 160, 56}, Bind(self, &ModeSelection::back_btn));

    screen->SetActive(true);
}
