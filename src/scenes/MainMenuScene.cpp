/*
 * Builds the main menu: one MainMenu component, a canvas of panels, and buttons whose actions call
 * the menu or switch panels on and off. The panels are built hidden, except the main one, and
 * handed to the menu's fields once they exist. Full-screen panels replace the main panel, while
 * the dialogs open over it. Order matters twice: the music object must be set on the menu before
 * the settings are built, and objects created later on the canvas cover earlier ones.
 */
#include "scenes/MainMenuScene.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/ExitDialog.h"
#include "frontend/MainMenu.h"
#include "frontend/RatingDialog.h"
#include "frontend/Shop_Manager.h"
#include "frontend/music_on_off.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "scenes/LevelContent.h"
#include "scenes/LinksContent.h"
#include "scenes/LoadingOverlay.h"
#include "scenes/RewardPanel.h"
#include "scenes/SceneKit.h"
#include "state/SceneNames.h"

using namespace SceneKit;

namespace {

constexpr Widget::Rect kFull{0, 0, 1280, 720};
// Centred on the 1280 by 720 canvas: 340 + 600 + 340 across and 160 + 400 + 160 down.
constexpr Widget::Rect kDialog{340, 160, 600, 400};

// Keeps a mark shown exactly while its choice is on (which of a pair of
// settings buttons is in effect), and a text on a slider's value.
class ShowsChoice : public Component {
  public:
    // Pairs an object with the question that decides whether it is shown. An entry lacking either
    // one is skipped.
    struct Mark {
        Ref<GameObject> mark;
        std::function<bool()> on;
    };
    std::vector<Mark> marks;
    Ref<Slider> slider;
    Ref<Text> value;

    // Asks for the state every frame instead of reacting to taps, so a mark is also right when the
    // setting was changed somewhere else.
    void Update() override {
        for (const Mark& m : marks)
            if (m.mark && m.on) m.mark->SetActive(m.on());
        if (slider && value) {
            // Room for far more than the slider's 0.5 to 5.0 needs; snprintf would cut a longer
            // text short instead of overrunning the array.
            char text[16];
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(slider->value()));
            value->text = text;
        }
    }
    // Hands each Ref field to the visitor, including those inside the marks. A new Ref field has
    // to be added here too.
    void References(RefVisitor& v) override {
        for (Mark& m : marks) v(m.mark);
        v(slider);
        v(value);
    }
};

// A settings button with its "on" mark: an outline and a tick, hidden until
// the choice is the one in effect.
GameObject* ChoiceButton(const std::string& name, GameObject* parent, const std::string& label,
                         Widget::Rect rect, std::function<void()> action) {
    Button* button = ButtonFor(name, parent, label, rect, std::move(action));
    GameObject* on = Node("on", button->gameObject(), false);
    auto* outline = on->AddComponent<Image>();
    // Six units wider on each side: a button at 420, 200 of 200 by 60 gets an outline at 414, 194
    // of 212 by 72.
    outline->rect = {rect.x - 6, rect.y - 6, rect.w + 12, rect.h + 12};
    outline->sprite = "highlight";
    outline->color = {0.35f, 0.95f, 0.4f, 0.8f};
    auto* tick = Node("tick", on)->AddComponent<Image>();
    // Centred vertically: in a button 60 high the tick starts (60 - 32) / 2 = 14 below the top.
    tick->rect = {rect.x + 10, rect.y + (rect.h - 32) / 2, 32, 32};
    tick->sprite = "tick";
    tick->color = {0.2f, 0.7f, 0.3f, 1.0f};
    // Returns the mark, not the button, because the caller pairs it with its condition in
    // ShowsChoice.
    return on;
}

// Switches one panel off and another on (opening and closing sub-panels).
std::function<void()> Swap(GameObject* hide, GameObject* show) {
    // Either side may be null, which makes the action only open or only close. Both are tested
    // again at the tap, not just when the button is built.
    Ref<GameObject> off = hide, on = show;
    return [off, on] {
        if (off) off->SetActive(false);
        if (on) on->SetActive(true);
    };
}

GameObject* BuildSettings(GameObject* canvas, MainMenu* menu, GameObject* main) {
    GameObject* settings = Panel("setting_", canvas, kFull, false);
    Label("title", settings, "Settings", {540, 80, 200, 60});
    auto* shows = settings->AddComponent<ShowsChoice>();
    // The master volume is the sound; the menu's music object is the music.
    auto soundOn = [] { return AudioListener::volume() > 0.0f; };
    // Copied out of the menu here, so bg_music must be set before this function runs; a later
    // change of the field would not reach the marks.
    Ref<GameObject> musicObject = menu->bg_music;
    auto musicOn = [musicObject] { return musicObject && musicObject->activeSelf(); };
    GameObject* music = Node("music_on_off", settings);
    music->AddComponent<music_on_off>();
    // The handler names run against the captions: "Sound on" calls for_music_on and "Music on"
    // calls for_sound_on. The conditions follow the captions. Each pair uses a test and its
    // negation, so one mark of the two is lit at a time.
    shows->marks.push_back({ChoiceButton("for_music_on", music, "Sound on", {420, 200, 200, 60},
                                         Bind(menu, &MainMenu::for_music_on)),
                            soundOn});
    shows->marks.push_back({ChoiceButton("for_music_off", music, "Sound off", {660, 200, 200, 60},
                                         Bind(menu, &MainMenu::for_music_off)),
                            [soundOn] { return !soundOn(); }});
    shows->marks.push_back({ChoiceButton("for_sound_on", settings, "Music on", {420, 290, 200, 60},
                                         Bind(menu, &MainMenu::for_sound_on)),
                            musicOn});
    shows->marks.push_back({ChoiceButton("for_sound_off", settings, "Music off",
                                         {660, 290, 200, 60}, Bind(menu, &MainMenu::for_sound_off)),
                            [musicOn] { return !musicOn(); }});
    Label("sensitivity", settings, "Sensitivity", {400, 380, 200, 40});
    auto* slider = SliderFor("for_slider", settings, {610, 380, 220, 40}, 0.5f, 5.0f);
    // Sets the starting position without running for_slider; the text label below starts at the
    // same 2.0.
    slider->SetValueWithoutNotify(2.0f);
    // The listener is given the new value but drops it, since for_slider is called without
    // arguments.
    slider->AddListener([call = Bind(menu, &MainMenu::for_slider)](float) { call(); });
    shows->slider = slider;
    shows->value = Label("for_slider_value", settings, "2.0", {840, 380, 80, 40});
    ButtonFor("close_setting_", settings, "Back", {540, 560, 200, 60}, Swap(settings, main));
    return settings;
}

GameObject* BuildStore(GameObject* canvas, MainMenu* menu, GameObject* main) {
    GameObject* store = Panel("store_", canvas, kFull, false);
    // An interstitial is loaded while the shop is open and shown as the player leaves it.
    auto* shop = store->AddComponent<Shop_Manager>();
    const Ref<Shop_Manager> shopRef(shop);
    Label("title", store, "Store", {540, 80, 200, 60});
    menu->coins1 = CoinBalance("coins1", store, {1060, 20, 200, 50});
    ButtonFor("PlayBtn", store, "Play", {420, 560, 200, 60}, Bind(menu, &MainMenu::PlayBtn));
    ButtonFor("close_store_", store, "Back", {660, 560, 200, 60},
              [shopRef, swap = Swap(store, main)] {
                  // Called before the swap, while the store panel that carries the shop component
                  // is still active.
                  if (shopRef) shopRef->show_interstial();
                  swap();
              });
    return store;
}

// The rating prompt, over the main panel: "later" closes it after a moment,
// "yes" also opens the store page.
GameObject* BuildRating(GameObject* canvas, MainMenu* menu, const LinksContent& links) {
    // Always shown, so the visit counter runs on every visit; the prompt starts hidden.
    GameObject* rating = Node("RateUs", canvas);
    auto* dialog = rating->AddComponent<RatingDialog>();
    dialog->RatusURL = links.store;
    GameObject* prompt = Dialog("rateus_", rating, kDialog, false);
    // The component sits on the parent that stays active and switches only this child, so hiding
    // the prompt does not disable the component.
    dialog->RateUsDilog = prompt;
    Label("question", prompt, "Do you like the game? Rate us!", {380, 200, 520, 60});
    Ref<RatingDialog> ref = dialog;
    Ref<MainMenu> menuRef = menu;
    ButtonFor("eventHandler_yes", prompt, "Yes", {380, 420, 160, 60},
              [ref, menuRef, page = links.store] {
                  if (ref) ref->eventHandler("yes");
                  if (menuRef) menuRef->open_URL(page);
              });
    ButtonFor("eventHandler_later", prompt, "Later", {560, 420, 160, 60},
              Bind(ref, &RatingDialog::eventHandler, "later"));
    ButtonFor("eventHandler_no", prompt, "No", {740, 420, 160, 60},
              Bind(ref, &RatingDialog::eventHandler, "no"));
    ButtonFor("HideDilaog", prompt, "X", {872, 168, 60, 60}, Bind(ref, &RatingDialog::HideDilaog));
    // The menu gets both objects: the always active holder here as RateUs, and the returned prompt
    // as rateus_.
    menu->RateUs = rating;
    return prompt;
}

// The exit confirmation, over the main panel, with a promoted entry.
GameObject* BuildExit(GameObject* canvas, MainMenu* menu, const LinksContent& links) {
    GameObject* exit = Dialog("exit_", canvas, kDialog, false);
    Label("question", exit, "Do you want to quit?", {440, 180, 400, 50});
    // A child of the hidden dialog, so its component becomes active only when the dialog opens.
    GameObject* promo = Node("ExitDialog", exit);
    auto* dialog = promo->AddComponent<ExitDialog>();
    for (const auto& p : links.promotions)
        dialog->adsArray.push_back({p.image, p.url, p.bundle_id});
    // Created before the button that has the same rectangle, so the button lies over the picture
    // and the whole picture can be tapped.
    auto* picture = Node("_adsImage", promo)->AddComponent<Image>();
    picture->rect = {490, 240, 300, 200};
    dialog->_adsImage = picture;
    Ref<ExitDialog> ref = dialog;
    ButtonFor("OnAdsButtonClick", promo, "Get it", {490, 240, 300, 200},
              Bind(ref, &ExitDialog::OnAdsButtonClick));
    ButtonFor("Exit", exit, "Yes", {420, 470, 200, 60}, Bind(menu, &MainMenu::Exit));
    // Nothing to show again: the main panel stayed on behind the dialog.
    ButtonFor("close_exit_", exit, "No", {660, 470, 200, 60}, Swap(exit, nullptr));
    menu->ExitDialog = promo;
    return exit;
}

}  // namespace

void BuildMainMenuScene() {
    // Loaded before any object is created, so a faulty file throws before the scene is half built.
    const LinksContent links = LinksContent::Load(AssetPath("links.json"));
    GameObject* canvas = Node("Canvas");
    // Named after its class: the menu's fields point at the panels below.
    auto* menu = Node("MainMenu")->AddComponent<MainMenu>();

    GameObject* music = Node("bg_music");
    auto* source = music->AddComponent<AudioSource>();
    source->clip = "menu_music";
    source->loop = true;
    source->playOnAwake = true;
    // Must come before BuildSettings, which takes its own reference to this object.
    menu->bg_music = music;

    // The first panel on the canvas, so the dialogs created after it appear on top.
    GameObject* main = Panel("mainmenu_", canvas, kFull, true);
    menu->mainmenu_ = main;
    Label("title", main, "Hunting", {440, 50, 400, 100})->fontSize = 64;
    menu->coins = CoinBalance("coins", main, {1060, 20, 200, 50});

    GameObject* settings = BuildSettings(canvas, menu, main);
    GameObject* store = BuildStore(canvas, menu, main);
    GameObject* prompt = BuildRating(canvas, menu, links);
    GameObject* exit = BuildExit(canvas, menu, links);
    GameObject* reward = BuildDailyRewardPanel(canvas);
    menu->setting_ = settings;
    menu->store_ = store;
    menu->rateus_ = prompt;
    menu->exit_ = exit;
    menu->daily_reward_panel = reward;
    // Last, so it covers every panel.
    LoadingOverlayConfig loading;
    loading.name = "_loading";
    // The other fields keep their defaults: the load comes after 2 scaled seconds, and the bar, at
    // speed 5, is full in 10 / 5 = 2 seconds.
    loading.scene_index = Scenes::kModeSelection;
    GameObject* overlay = BuildLoadingOverlay(canvas, loading);
    menu->_loading = overlay;

    // The play button moves on through the loading overlay it shows.
    Ref<GameObject> overlayRef = overlay;
    ButtonFor("PlayWithLoading", main, "Play", {540, 300, 200, 80},
              [overlayRef, aim = Bind(menu, &MainMenu::PlayWithLoading)] {
                  // The menu's handler runs first, and only then is the overlay shown, which
                  // starts the loading.
                  aim();
                  if (overlayRef) overlayRef->SetActive(true);
              });
    // The bottom row has seven buttons 160 wide in steps of 180, from x = 20 to 1100, so the last
    // ends at 1260 and leaves the same margin of 20. Settings and Store hide the main panel; the
    // dialogs pass null and leave it visible.
    ButtonFor("open_setting_", main, "Settings", {20, 640, 160, 60}, Swap(main, settings));
    ButtonFor("open_store_", main, "Store", {200, 640, 160, 60}, Swap(main, store));
    ButtonFor("open_rateus_", main, "Rate us", {380, 640, 160, 60}, Swap(nullptr, prompt));
    ButtonFor("open_daily_reward_panel", main, "Daily reward", {560, 640, 160, 60},
              Swap(nullptr, reward));
    ButtonFor("MoreFunBtn", main, "More fun", {740, 640, 160, 60},
              Bind(menu, &MainMenu::MoreFunBtn));
    Ref<MainMenu> menuRef = menu;
    ButtonFor("open_URL_privacy", main, "Privacy", {920, 640, 160, 60},
              Bind(menuRef, &MainMenu::open_URL, links.privacy));
    ButtonFor("open_exit_", main, "Quit", {1100, 640, 160, 60}, Swap(nullptr, exit));
}
