/*
 * Drives the mode and environment screen and keeps the selection that later scenes read. OnEnable
 * opens the modes earned by stored progress and registers the component as the shared instance.
 * From there a mode is chosen by hand or from the unlock flags, the matching environment panel is
 * shown, and an environment is picked before the level scene loads; free hunting takes its own
 * path to the gun shop instead. Unlocks live in the preferences store, while the choices are plain
 * fields that last as long as the registered object.
 */
#include "state/ModeSelection.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "state/Selection.h"
#include "state/TableEntry.h"

namespace {

// A reference that is unset, or whose object is gone, is skipped, so a scene may leave out some of
// the buttons.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

int Stored(const PrefKey<int>& key) {
    return PrefsStore::Current().Get(key);
}

}  // namespace

// The row order is fixed by OnEnable, which pairs row i with button i. The threshold is passing
// 14: a stored level of 15 in either environment opens the next mode, 14 does not.
const std::array<ModeSelection::Unlock, 3>& ModeSelection::ModeUnlocks() {
    // Either environment of the mode before counts.
    static const std::array<Unlock, 3> rows{{
        {Keys::DeerUnlocked, "deer to be unlocked",
         [](const Preferences& p) { return p.Level_new() > 14 || p.Level_new_snow() > 14; }},
        {Keys::SafariUnlocked, "safari to be unlocked",
         [](const Preferences& p) { return p.Level() > 14 || p.Level_snow() > 14; }},
        {Keys::FreeUnlocked, "free to be unlocked",
         [](const Preferences& p) { return p.Level_safari() > 14 || p.Level_safari_snow() > 14; }},
    }};
    return rows;
}

// Levels are whole numbers, so > 9 and >= 10 are the same threshold: level 10 opens the snow.
const std::array<ModeSelection::Unlock, 3>& ModeSelection::SnowUnlocks() {
    // Only the same mode's jungle counts.
    static const std::array<Unlock, 3> rows{{
        {Keys::DinoSnowUnlocked, "dino snow mode unlocked",
         [](const Preferences& p) { return p.Level_new() > 9; }},
        {Keys::DeerSnowUnlocked, "deer snow mode unlocked",
         [](const Preferences& p) { return p.Level() > 9; }},
        {Keys::SafariSnowUnlocked, "safari snow mode unlocked",
         [](const Preferences& p) { return p.Level_safari() >= 10; }},
    }};
    return rows;
}

// The lock is hidden even when the object has no Button component.
void ModeSelection::OpenButton(GameObject* button) {
    if (!button) return;
    if (auto* b = button->GetComponent<Button>()) b->interactable = true;
    if (GameObject* lock = button->GetChild(0)) lock->SetActive(false);
}

bool ModeSelection::CheckMode(int mode, std::string_view who) {
    if (mode >= Selection::kDeer && mode <= Selection::kFreeHunting) return true;
    Debug::Warn(std::string(who) + ": mode " + std::to_string(mode) +
                " is out of range (0 to 3); ignored");
    return false;
}

// The default object is kept as the instance, so choices written to it are seen by later callers
// until a mode screen registers itself.
ModeSelection& ModeSelection::Current() {
    if (!instance) instance = std::make_shared<ModeSelection>();
    return *instance;
}

void ModeSelection::OnEnable() {
    Time::timeScale = 1.0f;
    Show(mode_select_btn, false);
    Show(env_select_btn, false);
    Show(mode_select_btn_auto, true);
    Show(env_select_btn_auto, true);

    auto& store = PrefsStore::Current();
    // Dinosaur needs no progress. The automatic choice in envment_panel_show matches nothing
    // unless this key is 1.
    store.Set(Keys::DinoUnlocked, 1);
    const Preferences& progress = Preferences::Instance();
    // Same order as the rows of ModeUnlocks; reordering one without the other would open the wrong
    // button.
    const std::array<GameObject*, 3> buttons{jungle_mode.Get(), safarimode.Get(), freemode.Get()};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Unlock& row = ModeUnlocks()[i];
        // The condition is tested against stored progress, not against the key the row sets.
        if (!row.open(progress)) continue;
        Debug::Log(row.line);
        store.Set(row.key, 1);
        OpenButton(buttons[i]);
    }

    // Sharing ownership keeps the selection readable after the scene is unloaded. It replaces the
    // previous instance, so the selection is now what this component's own fields say.
    instance = std::static_pointer_cast<ModeSelection>(shared_from_this());
}

void ModeSelection::Update() {
    if (GameObject* o = coins.Get())
        if (auto* text = o->GetComponent<Text>())
            text->text = " " + std::to_string(Stored(Keys::mycoins));
}

void ModeSelection::References(RefVisitor& v) {
    v(mode_select_btn);
    v(mode_select_btn_auto);
    v(env_select_btn);
    v(env_select_btn_auto);
    v(jungle_mode);
    v(safarimode);
    v(freemode);
    v(unlock_text);
    v(coins);
    v(env_panel);
    v(env_free_mode);
    v(All_Env);
    v(canvas_ads_off);
}

GameObject* ModeSelection::EnvButton(int i) const {
    // Entry counts from 1 and this function from 0, hence the + 1: button 0 asks for entry 1.
    const Ref<GameObject>* button = Entry(All_Env, i + 1, "ModeSelection.All_Env");
    return button ? button->Get() : nullptr;
}

void ModeSelection::mode_select(int number) {
    // A refused number changes nothing: the earlier mode and the automatic button both stay.
    if (!CheckMode(number, "ModeSelection.mode_select")) return;
    mode_index = number;
    free_mode = false;
    Show(mode_select_btn, true);
    Show(mode_select_btn_auto, false);
    Debug::Log("mode" + std::to_string(number));
}

void ModeSelection::envment_panel_show(int auto_) {
    // With 0 the mode the player tapped is kept and only the panel is opened; any other value
    // picks the mode from the unlock flags.
    if (auto_ != 0) {
        for (size_t i = 0; i < All_Env.size(); ++i) Show(All_Env[i], false);
        // The flags are read as a ladder: 1, 0, 0 gives dinosaur, 1, 1, 0 deer and 1, 1, 1 safari.
        // Any other set, such as 1, 0, 1, keeps the mode and leaves the environment buttons hidden
        // by the loop above.
        const int dino = Stored(Keys::DinoUnlocked);
        const int deer = Stored(Keys::DeerUnlocked);
        const int safari = Stored(Keys::SafariUnlocked);
        // Shows a mode's jungle and snow buttons, which are neighbours in All_Env. The list begins
        // with dinosaur while mode numbers begin with deer, so deer is mode 0 but has entries 2
        // and 3.
        auto pair = [this](int first, int mode) {
            for (int i : {first, first + 1})
                if (GameObject* b = EnvButton(i)) b->SetActive(true);
            mode_index = mode;
        };
        // The latest mode opened is the one chosen.
        if (dino == 1 && deer == 0 && safari == 0)
            pair(0, Selection::kDinosaur);
        else if (dino == 1 && deer == 1 && safari == 0)
            pair(2, Selection::kDeer);
        else if (dino == 1 && deer == 1 && safari == 1)
            pair(4, Selection::kSafari);
        else
            Debug::Warn("ModeSelection: no automatic mode for the unlocks " + std::to_string(dino) +
                        ", " + std::to_string(deer) + ", " + std::to_string(safari) +
                        "; the mode stays " + std::to_string(mode_index));
    }
    StartCoroutine(ShowEnvironmentPanel());
}

Sequence ModeSelection::ShowEnvironmentPanel() {
    co_await WaitForSeconds(0);
    // Read from the registered selection after the wait, not from this object, so the panel
    // follows whichever screen is registered by then.
    const int mode = Current().mode_index;
    if (!CheckMode(mode, "ModeSelection.envment_panel_show")) co_return;
    const bool free = mode == Selection::kFreeHunting;
    // Exactly one of the two panels ends up shown; an invalid mode returns earlier and leaves both
    // as they were.
    Show(env_free_mode, free);
    Show(env_panel, !free);
}

void ModeSelection::envirment(int env_index) {
    index_envirnment = env_index;
    if (canvas_ads_off) hide_banner.Emit();
    Show(env_select_btn_auto, false);
    Show(env_select_btn, true);
    // Clears the highlight on all six buttons, including those of modes not on show; none is lit
    // here.
    for (int i = 0; i < Selection::kSets; ++i)
        if (GameObject* b = EnvButton(i))
            if (GameObject* highlight = b->GetChild(1)) highlight->SetActive(false);
}

void ModeSelection::selctor_level() {
    const int dino = Stored(Keys::DinoSnowUnlocked);
    const int deer = Stored(Keys::DeerSnowUnlocked);
    const int safari = Stored(Keys::SafariSnowUnlocked);
    Debug::Log(std::to_string(dino));
    Debug::Log(std::to_string(deer));
    Debug::Log(std::to_string(safari));
    // Snow once its jungle has reached level 10, while the next mode's snow is shut.
    const Preferences& p = Preferences::Instance();
    auto environment = [](bool snow) { return snow ? Selection::kSnow : Selection::kJungle; };
    // For example, dinosaur mode with flags 1, 0, 0 and level 12 gives snow, and level 9 gives
    // jungle. When no case matches, as when deer's snow is open too, the environment chosen on the
    // panel stands.
    if (mode_index == Selection::kDinosaur && dino == 1 && deer == 0 && safari == 0)
        index_envirnment = environment(p.Level_new() > 9);
    if (mode_index == Selection::kDeer && dino == 1 && deer == 1 && safari == 0)
        index_envirnment = environment(p.Level() > 9);
    if (mode_index == Selection::kSafari && dino == 1 && deer == 1 && safari == 1)
        index_envirnment = environment(p.Level_safari() > 9);
    SceneManager::LoadScene(Scenes::LevelSelect);
}

void ModeSelection::load_levelselection() {
    SceneManager::LoadScene(Scenes::LevelSelect);
}

void ModeSelection::free_mode_indexe(int number) {
    // Variants count deer, dinosaur, safari, each jungle then snow, so 3 is dinosaur snow. All_Env
    // starts with dinosaur, so its indices cannot be used here.
    if (number < 0 || number >= Selection::kSets) {
        Debug::Warn("ModeSelection.free_mode_indexe: variant " + std::to_string(number) +
                    " is out of range (0 to 5); ignored");
        return;
    }
    free_mode = true;
    Show(env_select_btn, true);
    free_mode_index = number;
    StartCoroutine(LoadGunShop());
}

Sequence ModeSelection::LoadGunShop() {
    // A real-time wait does not depend on the time scale, so it also ends while the game is
    // paused.
    co_await WaitForSecondsRealtime(0);
    SceneManager::LoadScene(Scenes::kGunSelection);
}

void ModeSelection::selctor_level_free() {
    SceneManager::LoadScene(Scenes::kGunSelection);
}

void ModeSelection::back_btn() {
    StartCoroutine(Back());
}

Sequence ModeSelection::Back() {
    co_await WaitForSeconds(0);
    // Back means the previous scene in build order, not the one the player came from: from index 3
    // it loads 2. Reordering the build list changes where this leads.
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex - 1);
}

void ModeSelection::message(const std::string& msg) {
    if (GameObject* o = unlock_text.Get())
        if (auto* text = o->GetComponent<Text>()) text->text = " " + msg;
}

void ModeSelection::open_link(const std::string& link_) {
    Application::OpenURL(link_);
}
