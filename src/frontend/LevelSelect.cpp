/*
 * Runs the level selection screen around the level set found from the selected mode and
 * environment, which picks the visible list, its buttons, the stored progress and the lock flag.
 * OnEnable shows the list, LevelStatus marks its buttons, and PlayLevel records a tapped level in
 * GameManager and moves the highlight. slect_level_btn leaves for the gun selection scene, after
 * ChooseLevel has optionally picked a level from the unlocked modes. Where no set is selected, the
 * buttons are left untouched.
 */
#include "frontend/LevelSelect.h"

#include <array>

#include "ads/ShowAds.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/store/PrefsStore.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "state/Selection.h"
#include "state/TableEntry.h"

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// In set order.
constexpr std::array<std::string_view, Selection::kSets> kSetLines{
    "deer jungle mode", "deer snow mode",     "dino jungle mode",
    "dino snow mode",   "safari jungle mode", "safari snow mode"};

}  // namespace

int LevelSelect::StoredLevel(int set) {
    return Preferences::Instance().LevelOfSet(set);
}

// Set 0 and any number outside 1 to 5 fall to LevelButtons, so callers pass numbers that came from
// Selection. The result refers to the member list itself, not to a copy.
std::vector<Ref<Button>>& LevelSelect::Buttons(int set) {
    switch (set) {
        case 1:
            return LevelButtons_snow;
        case 2:
            return LevelButtons_new;
        case 3:
            return LevelButtons_new_snow;
        case 4:
            return LevelButtons_saffari;
        case 5:
            return LevelButtons_saffari_snow;
        default:
            return LevelButtons;
    }
}

bool LevelSelect::LockedSet(int set) const {
    // One flag serves both environments of its mode.
    switch (Selection::ModeOf(set)) {
        case Selection::kDinosaur:
            return Locked_new;
        case Selection::kSafari:
            return Locked_safari;
        default:
            return Locked;
    }
}

void LevelSelect::Awake() {
    instance = std::static_pointer_cast<LevelSelect>(shared_from_this());
}

void LevelSelect::OnEnable() {
    const auto& selection = ModeSelection::Current();
    Debug::Log("mode_index" + std::to_string(selection.mode_index));
    Debug::Log("index_envirnment" + std::to_string(selection.index_envirnment));
    Show(select_btn, false);
    // The time scale is static, so a value left by another scene would otherwise carry over into
    // this one.
    Time::timeScale = 1.0f;
    // Every list goes off before the set is tested, so a mode without one does not keep showing an
    // earlier list.
    for (auto& list : all_levels) Show(list, false);
    const auto set = Selection::SelectedSet();
    if (!set) {
        Debug::Warn("LevelSelect: mode " + std::to_string(selection.mode_index) +
                    " has no level list; none is shown");
        return;
    }
    // Lists sit one place after their set number: set 0 opens entry 1 and set 5 opens entry 6.
    // Entry 0 is not shown here.
    if (auto* list = Entry(all_levels, *set + 1, "LevelSelect.all_levels")) Show(*list, true);
}

void LevelSelect::Start() {
    LevelStatus();
}

void LevelSelect::LevelStatus() {
    const auto set = Selection::SelectedSet();
    if (!set) return;  // said when the list opened
    Debug::Log(kSetLines[static_cast<size_t>(*set)]);
    const int stored = StoredLevel(*set);
    auto& buttons = Buttons(*set);
    if (LockedSet(*set)) {
        // A negative stored level starts at 0; cast directly to size_t it would become huge and
        // the loop would lock nothing.
        for (size_t k = stored > 0 ? static_cast<size_t>(stored) : 0; k < buttons.size(); ++k) {
            Button* b = buttons[k].Get();
            if (!b) continue;
            GameObject* o = b->gameObject();
            if (o->childCount() > 0) o->GetChild(o->childCount() - 1)->SetActive(true);
            b->interactable = false;
        }
    }
    if (auto* highest = Entry(buttons, stored, "LevelSelect.LevelButtons"))
        if (Button* b = highest->Get()) {
            GameObject* o = b->gameObject();
            // The marker is found by counting from the end: with five children it is child 2, and
            // with fewer than three the index would be negative.
            if (o->childCount() >= 3) o->GetChild(o->childCount() - 3)->SetActive(true);
        }
}

void LevelSelect::Update() {
    if (Text* text = coins.Get())
        text->text = " " + std::to_string(PrefsStore::Current().Get(Keys::mycoins));
}

void LevelSelect::References(RefVisitor& v) {
    v(select_btn);
    v(select_btn_auto);
    v(all_levels);
    v(Load_Screen);
    v(loading_back);
    v(coins);
    v(canvas_for_ads);
    v(LevelButtons);
    v(LevelButtons_snow);
    v(LevelButtons_new);
    v(LevelButtons_new_snow);
    v(LevelButtons_saffari);
    v(LevelButtons_saffari_snow);
}

void LevelSelect::PlayLevel(int level) {
    // A level the list does not have is refused before anything changes.
    const auto set = Selection::SelectedSet();
    if (!set) {
        Debug::Warn("LevelSelect.PlayLevel: no level list for mode " +
                    std::to_string(ModeSelection::Current().mode_index));
        return;
    }
    if (!Entry(Buttons(*set), level, "LevelSelect.PlayLevel level")) return;
    // Must be set before selector_off runs below, which reads it to decide which button to light.
    level_current = level;
    Show(select_btn, true);
    Show(select_btn_auto, false);
    auto& gm = GameManager::Instance();
    gm.CurrentLevel = level;
    gm.SessionStatus = 1;
    if (GameObject* ads = canvas_for_ads.Get())
        if (auto* trigger = ads->GetComponent<ShowAds>()) trigger->hide_banner();
    selector_off();
}

void LevelSelect::selector_off() {
    const auto set = Selection::SelectedSet();
    if (!set) return;
    auto& buttons = Buttons(*set);
    // Child 1 of each button is its highlight. All go off first, then the one at level_current
    // goes on, so an earlier tap leaves none lit.
    for (auto& b : buttons)
        if (b)
            if (GameObject* highlight = b->gameObject()->GetChild(1)) highlight->SetActive(false);
    if (auto* tapped = Entry(buttons, level_current, "LevelSelect.selector_off level_current"))
        if (Button* b = tapped->Get())
            if (GameObject* highlight = b->gameObject()->GetChild(1)) highlight->SetActive(true);
}

// An auto_ of 0 keeps the level PlayLevel stored. Otherwise the flags are read as a fixed ladder:
// dinosaur alone, then deer as well, then safari as well. Any other combination, such as deer
// without dinosaur, leaves CurrentLevel alone.
void LevelSelect::ChooseLevel(int auto_) {
    if (auto_ == 0) return;
    auto& store = PrefsStore::Current();
    const int dino = store.Get(Keys::DinoUnlocked);
    const int deer = store.Get(Keys::DeerUnlocked);
    const int safari = store.Get(Keys::SafariUnlocked);
    // The newest mode opened, in the environment chosen.
    int mode = -1;
    if (dino == 1 && deer == 0 && safari == 0)
        mode = Selection::kDinosaur;
    else if (dino == 1 && deer == 1 && safari == 0)
        mode = Selection::kDeer;
    else if (dino == 1 && deer == 1 && safari == 1)
        mode = Selection::kSafari;
    if (mode < 0) return;
    const int set = *Selection::SetIndex(mode, ModeSelection::Current().index_envirnment);
    const int level = StoredLevel(set);
    if (!Entry(Buttons(set), level, "LevelSelect.slect_level_btn level")) return;
    GameManager::Instance().CurrentLevel = level;
    Debug::Log(std::to_string(level));
}

void LevelSelect::slect_level_btn(int auto_) {
    // ChooseLevel's early returns end only the choice; the scene load below is requested in every
    // case.
    ChooseLevel(auto_);
    SceneManager::LoadScene(Scenes::GunSelection);
}

void LevelSelect::BackBtn() {
    // Depends on the build order: the screen to go back to must sit directly before this one.
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex - 1);
}

void LevelSelect::GameQuit() {
    Application::Quit();
}

void LevelSelect::open_link(const std::string& link_) {
    Application::OpenURL(link_);
}
