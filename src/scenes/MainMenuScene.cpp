#include "scenes/MainMenuScene.h"

#include <string>
#include <vector>

#include "frontend/ExitDialog.h"
#include "frontend/MainMenu.h"
#include "frontend/RatingDialog.h"
#include "frontend/Shop_Manager.h"
#include "frontend/music_on_off.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "scenes/LoadingOverlay.h"
#include "scenes/RewardPanel.h"
#include "scenes/SceneKit.h"
#include "state/SceneNames.h"

using namespace SceneKit;

namespace {

constexpr Widget::Rect kFull{0, 0, 1280, 720};
constexpr Widget::Rect kDialog{340, 160, 600, 400};

// Deployment configuration: the game's store page, its privacy page and the
// exit dialog's promoted entries.
constexpr const char* kStorePage = "https://play.google.com/store/search?q=hunting&c=apps";
constexpr const char* kPrivacyPage = "https://example.com/hunt/privacy";  // placeholder
const std::vector<ExitDialog::Ads> kPromotions = {
    {"promo_hunting", "https://play.google.com/store/search?q=hunting&c=apps", "promo.hunting"},
    {"promo_shooting", "https://play.google.com/store/search?q=shooting&c=apps", "promo.shooting"},
};

// Switches one panel off and another on (opening and closing sub-panels).
std::function<void()> Swap(GameObject* hide, GameObject* show) {
    Ref<GameObject> off = hide, on = show;
    return [off, on] {
        if (off) off->SetActive(false);
        if (on) on->SetActive(true);
    };
}

GameObject* BuildSettings(GameObject* canvas, MainMenu* menu, GameObject* main) {
    GameObject* settings = Panel("setting_", canvas, kFull, false);
    Label("title", settings, "Settings", {540, 80, 200, 60});
    GameObject* music = Node("music_on_off", settings);
    music->AddComponent<music_on_off>();
    ButtonFor("for_music_on", music, "Sound on", {420, 200, 200, 60},
              Bind(menu, &MainMenu::for_music_on));
    ButtonFor("for_music_off", music, "Sound off", {660, 200, 200, 60},
              Bind(menu, &MainMenu::for_music_off));
    ButtonFor("for_sound_on", settings, "Music on", {420, 290, 200, 60},
              Bind(menu, &MainMenu::for_sound_on));
    ButtonFor("for_sound_off", settings, "Music off", {660, 290, 200, 60},
              Bind(menu, &MainMenu::for_sound_off));
    Label("sensitivity", settings, "Sensitivity", {420, 380, 200, 40});
    auto* slider = SliderFor("for_slider", settings, {620, 380, 240, 40}, 0.5f, 5.0f);
    slider->SetValueWithoutNotify(2.0f);
    slider->AddListener([call = Bind(menu, &MainMenu::for_slider)](float) { call(); });
    ButtonFor("close_setting_", settings, "Back", {540, 560, 200, 60}, Swap(settings, main));
    return settings;
}

GameObject* BuildStore(GameObject* canvas, MainMenu* menu, GameObject* main) {
    GameObject* store = Panel("store_", canvas, kFull, false);
    // An interstitial is loaded while the shop is open and shown as the player leaves it.
    auto* shop = store->AddComponent<Shop_Manager>();
    const Ref<Shop_Manager> shopRef(shop);
    Label("title", store, "Store", {540, 80, 200, 60});
    menu->coins1 = Label("coins1", store, " 0", {1080, 20, 180, 50});
    ButtonFor("PlayBtn", store, "Play", {420, 560, 200, 60}, Bind(menu, &MainMenu::PlayBtn));
    ButtonFor("close_store_", store, "Back", {660, 560, 200, 60},
              [shopRef, swap = Swap(store, main)] {
                  if (shopRef) shopRef->show_interstial();
                  swap();
              });
    return store;
}

// The rating prompt, over the main panel: "later" closes it after a moment,
// "yes" also opens the store page.
GameObject* BuildRating(GameObject* canvas, MainMenu* menu) {
    // Always shown, so the visit counter runs on every visit; the prompt starts hidden.
    GameObject* rating = Node("RateUs", canvas);
    auto* dialog = rating->AddComponent<RatingDialog>();
    dialog->RatusURL = kStorePage;
    GameObject* prompt = Panel("rateus_", rating, kDialog, false);
    dialog->RateUsDilog = prompt;
    Label("question", prompt, "Do you like the game? Rate us!", {380, 200, 520, 60});
    Ref<RatingDialog> ref = dialog;
    Ref<MainMenu> menuRef = menu;
    ButtonFor("eventHandler_yes", prompt, "Yes", {380, 420, 160, 60}, [ref, menuRef] {
        if (ref) ref->eventHandler("yes");
        if (menuRef) menuRef->open_URL(kStorePage);
    });
    ButtonFor("eventHandler_later", prompt, "Later", {560, 420, 160, 60},
              Bind(ref, &RatingDialog::eventHandler, "later"));
    ButtonFor("eventHandler_no", prompt, "No", {740, 420, 160, 60},
              Bind(ref, &RatingDialog::eventHandler, "no"));
    ButtonFor("HideDilaog", prompt, "X", {880, 160, 60, 60}, Bind(ref, &RatingDialog::HideDilaog));
    menu->RateUs = rating;
    return prompt;
}

// The exit confirmation, over the main panel, with a promoted entry.
GameObject* BuildExit(GameObject* canvas, MainMenu* menu) {
    GameObject* exit = Panel("exit_", canvas, kDialog, false);
    Label("question", exit, "Do you want to quit?", {440, 180, 400, 50});
    GameObject* promo = Node("ExitDialog", exit);
    auto* dialog = promo->AddComponent<ExitDialog>();
    dialog->adsArray = kPromotions;
    auto* picture = Node("_adsImage", promo)->AddComponent<Image>();
    picture->rect = {490, 240, 300, 200};
    dialog->_adsImage = picture;
    Ref<ExitDialog> ref = dialog;
    ButtonFor("OnAdsButtonClick", promo, "Get it", {490, 240, 300, 200},
              Bind(ref, &ExitDialog::OnAdsButtonClick));
    ButtonFor("Exit", exit, "Yes", {420, 470, 200, 60}, Bind(menu, &MainMenu::Exit));
    ButtonFor("close_exit_", exit, "No", {660, 470, 200, 60}, Swap(exit, nullptr));
    menu->ExitDialog = promo;
    return exit;
}

}  // namespace

void BuildMainMenuScene() {
    GameObject* canvas = Node("Canvas");
    // Named after its class: the menu's fields point at the panels below.
    auto* menu = Node("MainMenu")->AddComponent<MainMenu>();

    GameObject* music = Node("bg_music");
    auto* source = music->AddComponent<AudioSource>();
    source->clip = "menu_music";
    source->loop = true;
    source->playOnAwake = true;
    menu->bg_music = music;

    GameObject* main = Panel("mainmenu_", canvas, kFull, true);
    menu->mainmenu_ = main;
    Label("title", main, "Hunting", {440, 50, 400, 100})->fontSize = 64;
    menu->coins = Label("coins", main, " 0", {1080, 20, 180, 50});

    GameObject* settings = BuildSettings(canvas, menu, main);
    GameObject* store = BuildStore(canvas, menu, main);
    GameObject* prompt = BuildRating(canvas, menu);
    GameObject* exit = BuildExit(canvas, menu);
    GameObject* reward = BuildDailyRewardPanel(canvas);
    menu->setting_ = settings;
    menu->store_ = store;
    menu->rateus_ = prompt;
    menu->exit_ = exit;
    menu->daily_reward_panel = reward;
    // Last, so it covers every panel.
    LoadingOverlayConfig loading;
    loading.name = "_loading";
    loading.scene_index = Scenes::kModeSelection;
    GameObject* overlay = BuildLoadingOverlay(canvas, loading);
    menu->_loading = overlay;

    // The play button moves on through the loading overlay it shows.
    Ref<GameObject> overlayRef = overlay;
    ButtonFor("PlayWithLoading", main, "Play", {540, 300, 200, 80},
              [overlayRef, aim = Bind(menu, &MainMenu::PlayWithLoading)] {
                  aim();
                  if (overlayRef) overlayRef->SetActive(true);
              });
    ButtonFor("open_setting_", main, "Settings", {20, 640, 160, 60}, Swap(main, settings));
    ButtonFor("open_store_", main, "Store", {200, 640, 160, 60}, Swap(main, store));
    ButtonFor("open_rateus_", main, "Rate us", {380, 640, 160, 60}, Swap(nullptr, prompt));
    ButtonFor("open_daily_reward_panel", main, "Daily reward", {560, 640, 160, 60},
              Swap(nullptr, reward));
    ButtonFor("MoreFunBtn", main, "More fun", {740, 640, 160, 60},
              Bind(menu, &MainMenu::MoreFunBtn));
    Ref<MainMenu> menuRef = menu;
    ButtonFor("open_URL_privacy", main, "Privacy", {920, 640, 160, 60},
              Bind(menuRef, &MainMenu::open_URL, kPrivacyPage));
    ButtonFor("open_exit_", main, "Quit", {1100, 640, 160, 60}, Swap(nullptr, exit));
}
