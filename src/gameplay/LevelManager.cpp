/*
 * Takes a level from its instruction panel to its result. Start prepares the player and stops game
 * time, HideInstruction leads on to play or to the tutorial, and ActivateLevel sets the objectives
 * and the clock. Kills, losses and the timer all meet in OnLevelCheck, which starts OnLevelStatus
 * once per level. The selection chooses the table, Current the 1-based record in it. GameManager
 * carries the level number and the loss mark, and the time scale is shared with the HUD and the
 * gun.
 */
#include "gameplay/LevelManager.h"

#include <cmath>
#include <cstdlib>

#include "ads/ShowAds.h"
#include "gameplay/AutoFire.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/Gun.h"
#include "gameplay/for_objective_new.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Input.h"
#include "platform/store/PrefsStore.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"
#include "state/Selection.h"
#include "state/TableEntry.h"

namespace {

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr int kRefillPrice = 500;
constexpr int kRefillBullets = 10;
// In seconds, as GameTimer takes off 1 per tick.
constexpr float kFreeHuntingTime = 200;

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
GameObject* ObjectOf(const Ref<T>& component) {
    return component ? component->gameObject() : nullptr;
}

// Nothing moves unless both objects exist. Without rotation the object keeps the way it faces.
void PlaceAt(const Ref<GameObject>& object, const Ref<GameObject>& at, bool rotation = true) {
    if (!object || !at) return;
    object->transform.SetPosition(at->transform.Position());
    if (rotation) object->transform.SetRotation(at->transform.Rotation());
}

bool IsLoose() {
    // Start leaves the status unset, which compares unequal, so a fresh level does not count as
    // lost.
    return GameManager::Instance().GameStatus == "Loose";
}

GameObject* Jeep() {
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    return hud ? hud->jeep.Get() : nullptr;
}

void SwitchHudAds(bool on) {
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    if (!hud) return;
    // The component sits on the HUD's own object; without it the switch does nothing.
    if (auto* ads = hud->gameObject()->GetComponent<ShowAds>()) ads->SetEnabled(on);
}

void ShowHudPlayer(bool shown) {
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance)) Show(hud->player, shown);
}

// Both constnesses of LevelManager::Tables, from one list.
template <class Manager>
auto TablesOf(Manager& m) {
    // The position in this array is the set index that SelectedSet, kTableNames and the objective
    // texts use. Reordering it would pair a mode with another mode's levels.
    return std::array{&m.Levels,          &m.Levels_snow,   &m.Levels_new,
                      &m.Levels_new_snow, &m.Levels_safari, &m.Levels_safari_snow};
}

// "{0:00}" of a whole number: at least two digits, sign in front.
std::string TwoDigits(int value) {
    // 5 becomes "05", -5 becomes "-05" and 123 stays as it is. The padding is done on the absolute
    // value so that the sign does not count as a digit.
    std::string digits = std::to_string(std::abs(value));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (value < 0 ? "-" : "") + digits;
}

}  // namespace

LevelManager* LevelManager::Instance() {
    // The scene is searched only when no registered manager is present, and the find is kept for
    // the next call. The result is null when the scene has none.
    if (LevelManager* registered = Present(_instance)) return registered;
    LevelManager* found = GameObject::FindObjectOfType<LevelManager>();
    _instance = found ? std::static_pointer_cast<LevelManager>(found->shared_from_this()) : nullptr;
    return found;
}

void LevelManager::References(RefVisitor& v) {
    v(spawner_);
    v(free_mode_position);
    v(reload_panel);
    v(not_enough_coins_panel);
    v(level_unlock_alert_panel);
    v(loading);
    v(loading_retry);
    v(joy_stick);
    v(loading_home);
    v(objective_text);
    v(objective_bar);
    v(pause_panel);
    v(PlayerMain);
    auto& g = Game_Elements;
    // Listed by hand, because the struct does not visit itself: a panel added to it must be added
    // here too.
    for (auto* r : {&g.LevelComplete, &g.FinalComplete, &g.LevelFailed, &g.GameExit,
                    &g.Instruction_Panel, &g.Instruction_Panel_free_mode, &g.ScoreUploadDilod,
                    &g.LoadingScreen, &g.Timer, &g._Hud, &g.tutorial})
        v(*r);
    v(g.Timer_txt);
    v(g.InstructionText);
    v(SFX_Elements.Background_SFX);
    v(SFX_Elements.FXAudioSource);
    v(SFX_Elements.CoundDownSFX);
    for (auto* table : Tables())
        for (auto& level : *table) {
            v(level.LevelObject);
            v(level.SpawnPoint);
        }
    v(allAudioSource);
}

std::array<std::vector<Level_Data>*, Selection::kSets> LevelManager::Tables() {
    return TablesOf(*this);
}

std::array<const std::vector<Level_Data>*, Selection::kSets> LevelManager::Tables() const {
    return TablesOf(*this);
}

const std::vector<Level_Data>& LevelManager::SelectedTable() const {
    // Static because a reference is returned. For free hunting the table therefore has size 0,
    // which callers may rely on.
    static const std::vector<Level_Data> none;
    const auto set = Selection::SelectedSet();
    return set ? *Tables()[static_cast<size_t>(*set)] : none;
}

// Null in free hunting, or when the table holds no record for Current, so every caller tests the
// result.
const Level_Data* LevelManager::CurrentRecord() const {
    const auto set = Selection::SelectedSet();
    if (!set) {
        Debug::Warn("LevelManager: free hunting has no level table");
        return nullptr;
    }
    const auto s = static_cast<size_t>(*set);
    return Entry(*Tables()[s], Current, std::string("LevelManager: ") + kTableNames[s]);
}

// ------------------------------------------------------------ start

void LevelManager::Awake() {
    // Copied once per scene. NextLevel changes only GameManager's number, and the reloaded scene
    // picks it up here.
    Current = GameManager::Instance().CurrentLevel;
    const auto& s = ModeSelection::Current();
    Debug::Log("mode" + std::to_string(s.mode_index));
    Debug::Log("free mode" + std::to_string(s.free_mode_index));
    Debug::Log(std::to_string(Current));
}

void LevelManager::Start() {
    // The status is kept in GameManager, not in the scene, so a loss in the level before would
    // otherwise end this one at once.
    GameManager::Instance().GameStatus.reset();
    if (Selection::IsLevelMode()) {
        if (const Level_Data* level = CurrentRecord()) {
            // The record decides whether the level has a clock; this has to be known before the
            // repeating tick is booked below.
            isTimerEnabled = level->isTimeBased;
            Show(Game_Elements.Timer, isTimerEnabled);
            SpawnPlayer();
            ShowInstruction();
        }
    } else if (Selection::IsFreeHunting()) {
        ShowInstruction();
    }
    // First tick in this frame's timed calls, then every second of game time.
    if (isTimerEnabled) InvokeRepeating("GameTimer", 0, 1, [this] { GameTimer(); });
    // May follow the booking, since the first tick waits for this frame's timed calls and so finds
    // LevelTime already filled.
    ActivateLevelTime();
}

void LevelManager::ShowInstruction() {
    // PauseGame may have left the sound paused when the player went on to another scene.
    AudioListener::pause = false;
    const int mode = ModeSelection::Current().mode_index;
    if (const auto set = Selection::SetIndex(mode, Selection::kJungle)) {
        // The jungle table's text serves both environments.
        const auto s = static_cast<size_t>(*set);
        if (const Level_Data* level =
                Entry(*Tables()[s], Current, std::string("LevelManager: ") + kTableNames[s]))
            if (Game_Elements.InstructionText)
                Game_Elements.InstructionText->text = level->Instruction;
        Show(Game_Elements.Instruction_Panel, true);
    } else if (Selection::IsFreeHunting()) {
        if (Game_Elements.InstructionText)
            Game_Elements.InstructionText->text =
                " Enjoy Free Mode\nKill The Aimals and be a pro hunter";
        Show(Game_Elements.Instruction_Panel_free_mode, true);
    }
    // Play stands still behind the panel; resume_after_instruction sets the scale back to 1.
    Time::timeScale = 0;
}

void LevelManager::ActivateLevelTime() {
    if (Selection::IsLevelMode())
        if (const Level_Data* level = CurrentRecord()) LevelTime = level->LevelTime;
    if (ModeSelection::Current().free_mode) {
        isTimerEnabled = true;
        Show(Game_Elements.Timer, true);
        LevelTime = kFreeHuntingTime;
        // Ticks once straight away to fill the text: 200 drops to 199 and the display reads
        // "03:19".
        GameTimer();
    }
}

void LevelManager::SpawnPlayer() {
    // Kept out of sight while the instructions are up; HideInstruction shows the player again.
    Show(PlayerMain, false);
    const Level_Data* level = CurrentRecord();
    if (!level || !PlayerMain) return;
    const int mode = ModeSelection::Current().mode_index;
    if (mode == Selection::kDeer || mode == Selection::kDinosaur) {
        PlaceAt(PlayerMain, level->SpawnPoint);
    } else if (mode == Selection::kSafari && !Selection::IsSnow()) {
        PlayerMain->SetParent(Jeep());
        // Placed after the change of parent, so that the spawn point has the last word on the
        // position. The rotation comes from the first safari level's spawn point instead.
        PlaceAt(PlayerMain, level->SpawnPoint, false);
        if (!Levels_safari.empty() && Levels_safari[0].SpawnPoint)
            PlayerMain->transform.SetRotation(Levels_safari[0].SpawnPoint->transform.Rotation());
    } else if (mode == Selection::kSafari) {
        if (level->SpawnPoint) Debug::Log(level->SpawnPoint->name);
        PlaceAt(PlayerMain, level->SpawnPoint);
        PlayerMain->SetParent(Jeep(), true);
    }
}

void LevelManager::HideInstruction() {
    AudioListener::pause = false;
    if (ModeSelection::Current().mode_index == Selection::kSafari) {
        Show(Jeep(), true);
        if (PlayerMain) {
            PlayerMain->SetParent(Jeep());
            // Places the player a second time, now under the jeep and with the spawn point's
            // rotation as well.
            if (const Level_Data* level = CurrentRecord()) PlaceAt(PlayerMain, level->SpawnPoint);
        }
    }
    if (Selection::IsFreeSafari()) Show(Jeep(), true);
    // Until the tutorial has been marked as done it opens here, and game time stays at 0: the
    // first control the player uses makes GameTutorial::ShowInstruction set it to 1.
    if (PrefsStore::Current().Get(Keys::taturial) <= 0) {
        Show(Game_Elements.tutorial, true);
        Show(PlayerMain, true);
        Show(Game_Elements.Instruction_Panel, false);
        Show(Game_Elements.Instruction_Panel_free_mode, false);
    } else {
        resume_after_instruction();
    }
}

void LevelManager::resume_after_instruction() {
    Time::timeScale = 1;
    Show(PlayerMain, true);
    Show(Game_Elements.Instruction_Panel, false);
}

void LevelManager::skip_taturial() {
    Time::timeScale = 1;
    // Stored, so that from now on HideInstruction goes straight to resume_after_instruction.
    PrefsStore::Current().Set(Keys::taturial, 1);
    Show(Game_Elements.tutorial, false);
    resume_after_instruction();
}

// The point where play counts as begun. A kill reported earlier is dropped, and the tutorial holds
// back its own count until then, because Objectives is overwritten here.
void LevelManager::ActivateLevel() {
    const auto& s = ModeSelection::Current();
    auto startFreeTimer = [&] {
        isTimerEnabled = true;
        Show(Game_Elements.Timer, true);
        LevelTime = kFreeHuntingTime;
        // Shows the new time without waiting a second, at the cost of the first one: the text
        // starts at 199, not 200.
        GameTimer();
        Show(spawner_, true);
    };
    if (Selection::IsLevelMode()) {
        // A level the table does not hold never starts, so it can never complete.
        if (const Level_Data* level = CurrentRecord()) {
            activated_ = true;
            Show(level->LevelObject, true);
            // A record with 3 objectives needs three counts to reach 0, where OnLevelCheck sees
            // the level as complete.
            Objectives = level->Objective;
            LevelTime = level->LevelTime;
        }
    } else if (s.free_mode && Selection::IsFreeOnFoot()) {
        activated_ = true;
        startFreeTimer();
        Show(PlayerMain, true);
        PlaceAt(PlayerMain, free_mode_position);
    } else if (s.free_mode && Selection::IsFreeSafari()) {
        Debug::Log("free safari");
        activated_ = true;
        startFreeTimer();
        Show(joy_stick, false);
        // Free safari has no record of its own and borrows the first safari level's spawn point.
        // The player is placed before being tied to the jeep.
        if (!Levels_safari.empty()) PlaceAt(PlayerMain, Levels_safari[0].SpawnPoint);
        if (PlayerMain) PlayerMain->SetParent(Jeep());
        Show(Jeep(), true);
        Show(PlayerMain, true);
    }
    Game_start_things();
}

void LevelManager::Game_start_things() {
    // Free hunting belongs to no set and leaves here, so its objective text is left to Update.
    const auto set = Selection::SelectedSet();
    if (!set) return;
    if (Selection::ModeOf(*set) == Selection::kSafari) Show(joy_stick, false);
    for_objective_new* holder = Present(for_objective_new::instance);
    if (!holder) {
        Debug::Warn("LevelManager: no objective texts in the scene");
        return;
    }
    // Sets() follows the same order as the level tables, so one index serves both.
    const auto s = static_cast<size_t>(*set);
    const std::string* objective =
        Entry(*holder->Sets()[s], Current,
              std::string("LevelManager: ") + for_objective_new::kSetNames[s]);
    if (!objective) return;
    if (objective_text)
        if (auto* text = objective_text->GetComponent<Text>())
            text->text = "level " + std::to_string(Current) + " :  " + *objective;
}

// ------------------------------------------------------------ each frame

void LevelManager::Update() {
    // 0 bullets is still play: after ten shots of one pellet the count is 0, and the eleventh
    // makes it -1 and opens the panel. This repeats each frame until give_some_bullets refills, so
    // a time scale set to 1 elsewhere does not last.
    if (Selection::IsFreeHunting() && bullets_remaining < 0) {
        Show(ObjectOf(Game_Elements.Timer_txt), false);
        Show(objective_text, false);
        Show(reload_panel, true);
        Time::timeScale = 0;
    }
    if (Selection::IsFreeHunting()) {
        if (objective_bar) objective_bar->text = " free";
        if (objective_text)
            if (auto* text = objective_text->GetComponent<Text>())
                text->text = "bullets  #" + std::to_string(bullets_remaining);
    } else if (objective_bar) {
        objective_bar->text = " " + std::to_string(Objectives);
    }
    // The device back key pauses. On the desktop it is Escape, on every platform;
    // the pause panel comes with it, or the player could not resume.
    if (Input::GetKey(Input::backKey) && Time::timeScale != 0) {
        PauseGame();
        Show(pause_panel, true);
    }
}

void LevelManager::GameTimer() {
    // Free hunting always counts down. A level's clock stands still once it is lost or its
    // objectives are met, so that time cannot run out on a finished level.
    if (Selection::IsFreeHunting())
        LevelTime -= 1;
    else if (LevelTime >= 0 && !IsLoose() && Objectives >= 1)
        LevelTime -= 1;

    // 125 is shown as "02:05": 125 / 60 gives 2 and 125 % 60 leaves 5.
    int t = static_cast<int>(LevelTime);  // towards zero
    if (Game_Elements.Timer_txt)
        Game_Elements.Timer_txt->text = TwoDigits(t / 60) + ":" + TwoDigits(t % 60);

    // The warning covers the ticks from 15 down to 1; the one that reaches 0 falls to the branch
    // below, which silences it.
    if (LevelTime > 0 && LevelTime <= 15) {
        if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = kRed;
        Show(SFX_Elements.CoundDownSFX, true);
    } else if (LevelTime == 0) {
        if (!IsLoose() && Objectives >= 1) {
            // Running out of time with objectives open is a loss. It must be set before
            // OnLevelCheck, which reads it. Free hunting is given no objectives by ActivateLevel,
            // and so gets the refill panel instead.
            GameManager::Instance().GameStatus = "Loose";
        } else {
            Debug::Log("show reload panel");
            Show(reload_panel, true);
        }
        Show(SFX_Elements.CoundDownSFX, false);
        OnLevelCheck();
    }
}

// ------------------------------------------------------------ the end of a level

void LevelManager::TestObjectiveCompleteBtnClick() {
    if (IsLoose()) return;  // a kill after the loss counts nothing
    // Goes through Instance, so the count lands on the registered manager even if another one
    // received the call.
    LevelManager* controller = Instance();
    if (!controller) return;
    if (!controller->activated_) {
        // The objective count is set when the level starts; a count before that is lost.
        Debug::Warn("LevelManager: a kill before the level started is not counted");
        return;
    }
    controller->Objectives -= 1;
    controller->OnLevelCheck();
}

void LevelManager::TestLoseBtnClick() {
    // Marked before the check, which otherwise would see an ordinary level still in play. A loss
    // is accepted even before the level has started.
    GameManager::Instance().GameStatus = "Loose";
    if (LevelManager* controller = Instance()) controller->OnLevelCheck();
}

void LevelManager::OnLevelCheck() {
    if (Selection::IsFreeHunting()) {
        Show(SFX_Elements.Background_SFX, false);
        // Ends the repeating GameTimer calls. Free hunting has no result to show, so
        // resultStarted_ is not touched.
        CancelInvoke();
        return;
    }
    // One result per level: a second kill or loss while the result runs must not
    // replay its sounds or start it again.
    if (resultStarted_) return;
    // Objectives is 0 until the level starts: that is not a completed level.
    if (!activated_ && !IsLoose()) return;
    // This order picks only the sounds, not the panel: OnLevelStatus tests for a loss itself, so a
    // lost level with no objectives left still shows LevelFailed.
    if (Objectives <= 0) {
        resultStarted_ = true;
        Show(SFX_Elements.Background_SFX, false);
        StartCoroutine(OnLevelStatus());
    } else if (IsLoose()) {
        resultStarted_ = true;
        Show(SFX_Elements.Background_SFX, false);
        // Has to come before the failure sound, since it switches the audio sources off and then
        // only the effects source on again.
        StopAllSounds();
        if (SFX_Elements.FXAudioSource)
            SFX_Elements.FXAudioSource->PlayOneShot(SFX_Elements.LevelFailedSFX);
        StartCoroutine(OnLevelStatus());
    }
}

Sequence LevelManager::OnLevelStatus() {
    // The clock stops here, or it could reach 0 during the waits of a completed level.
    CancelInvoke();
    Show(SFX_Elements.CoundDownSFX, false);
    // Tested once, before the waits, so a loss reported while the winning sequence runs does not
    // change its outcome. A loss shows its panel without any delay.
    if (IsLoose()) {
        SwitchHudAds(false);
        Show(Game_Elements.LevelFailed, true);
        Time::timeScale = 0;
        co_return;
    }
    // No delay for the level: none at all.
    const float* levelDelay =
        Entry(delay_, GameManager::Instance().CurrentLevel, "LevelManager: delay_");
    const float delay = levelDelay ? *levelDelay : 0;
    Debug::Log(ShortestText(delay));
    // The waits run on game time, which is why the scale is set to 0 only at the very end.
    co_await WaitForSeconds(delay);

    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance)) {
        // The player and the praise stay up for 2.5 seconds before the result panel takes over.
        Show(hud->player, true);
        Show(hud->great_job, true);
    }
    co_await WaitForSeconds(2.5);

    Debug::Log("show panel");
    Debug::Log("sound");
    StopAllSounds();
    if (SFX_Elements.FXAudioSource)
        SFX_Elements.FXAudioSource->PlayOneShot(SFX_Elements.LevelCompleteSFX);
    ShowHudPlayer(false);
    if (AutoFire* aim = Present(AutoFire::instance); aim && aim->guns)
        if (auto* gun = aim->guns->GetComponentInChildren<Gun>(true)) gun->Zooming = false;
    // Progress is saved before the panel appears, so its buttons already work with the new level
    // count.
    UpdateLevel();
    SwitchHudAds(false);
    Show(Game_Elements.LevelComplete, true);
    Time::timeScale = 0;
}

void LevelManager::StopAllSounds() {
    // Rebuilt on every call, so sources created since the last one are included.
    allAudioSource.clear();
    for (AudioSource* source : GameObject::FindObjectsOfType<AudioSource>())
        allAudioSource.emplace_back(source);
    for (auto& source : allAudioSource)
        if (source) source->SetEnabled(false);
    // The search above finds the effects source too. It is switched on again because the result
    // sound plays through it.
    if (SFX_Elements.FXAudioSource) SFX_Elements.FXAudioSource->SetEnabled(true);
}

void LevelManager::UpdateLevel() {
    Debug::Log("update level");
    const auto selected = Selection::SelectedSet();
    if (!selected) return;  // free hunting saves nothing
    auto& p = Preferences::Instance();
    struct Set {
        int (Preferences::*get)() const;
        void (Preferences::*set)(int);
        const char* label;
    };
    // In set order.
    static const Set sets[Selection::kSets] = {
        {&Preferences::Level, &Preferences::Level, " level"},
        {&Preferences::Level_snow, &Preferences::Level_snow, " level snow"},
        {&Preferences::Level_new, &Preferences::Level_new, "new level"},
        {&Preferences::Level_new_snow, &Preferences::Level_new_snow, "new level snow"},
        {&Preferences::Level_safari, &Preferences::Level_safari, "safari level"},
        {&Preferences::Level_safari_snow, &Preferences::Level_safari_snow, "safari level snow"},
    };
    // Each row pairs the getter and the setter of one stored level, so the step below is written
    // once for all the sets.
    const Set& set = sets[*selected];
    int stored = (p.*set.get)();
    // Only finishing the newest open level opens another. With 15 levels and 4 stored, finishing 4
    // stores 5, replaying 2 changes nothing, and finishing 15 does not go past the table.
    if (Current == stored && static_cast<size_t>(Current) < SelectedTable().size()) {
        (p.*set.set)(stored + 1);
        Debug::Log(std::string(set.label) + std::to_string((p.*set.get)()));
    }
}

// ------------------------------------------------------------ panel buttons

void LevelManager::PauseGame() {
    // Stops time, ads, player and sound together; ResumeGame reverses these four, so a step added
    // to one belongs in the other as well.
    Time::timeScale = 0;
    SwitchHudAds(false);
    ShowHudPlayer(false);
    AudioListener::pause = true;
}

void LevelManager::ResumeGame() {
    Time::timeScale = 1;
    SwitchHudAds(true);
    ShowHudPlayer(true);
    AudioListener::pause = false;
}

void LevelManager::NextLevel() {
    // After the last level there is no next record, so the player goes to the mode choice and
    // CurrentLevel stays as it is.
    if (static_cast<size_t>(Current) == SelectedTable().size()) {
        SceneManager::LoadScene(Scenes::ModeSelection);
        return;
    }
    auto& gm = GameManager::Instance();
    gm.CurrentLevel += 1;
    gm.SessionStatus = 1;
    Show(loading, true);
    // Game time has to run again for the loading object. The scene itself is loaded by
    // for_next_delay.
    Time::timeScale = 1;
}

void LevelManager::RetryLevel() {
    // Falls back on the common loading object when there is none for retries. CurrentLevel is
    // untouched, so the same level comes back.
    Show(loading_retry ? loading_retry : loading, true);
    Time::timeScale = 1;
}

void LevelManager::MainMenu() {
    Debug::Log("1");
    Show(loading_home, true);
    Time::timeScale = 1;
}

void LevelManager::for_next_delay() {
    Debug::Log("next");
    // Loads the same scene again; the new level comes from the number that NextLevel raised.
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void LevelManager::for_retry_delay() {
    Debug::Log("retry");
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void LevelManager::for_home_delay() {
    Debug::Log("home");
    SceneManager::LoadScene(Scenes::kMainMenu);
}

void LevelManager::play_unlocked_mode_level() {
    Time::timeScale = 1;
    Show(loading, true);
    // Only GameManager's number goes back to 1. Current still holds the level just played, and the
    // tests below depend on it.
    GameManager::Instance().CurrentLevel = 1;
    auto& s = ModeSelection::Current();
    if (Current == 11) {
        s.index_envirnment = Selection::kSnow;
    } else if (Current == 16) {
        // A chain of else-ifs, because mode_index changes inside: separate tests would carry a
        // deer player through dinosaur to safari in one call.
        if (s.mode_index == Selection::kDeer) {
            Debug::Log("dino unlocked");
            s.mode_index = Selection::kDinosaur;
            s.index_envirnment = Selection::kJungle;
        } else if (s.mode_index == Selection::kDinosaur) {
            Debug::Log("safari unlocked");
            s.mode_index = Selection::kSafari;
            s.index_envirnment = Selection::kJungle;
        } else if (s.mode_index == Selection::kSafari) {
            s.index_envirnment = Selection::kSnow;
        }
    }
}

void LevelManager::play_current_level() {
    Time::timeScale = 1;
    Show(level_unlock_alert_panel, false);
}

// ------------------------------------------------------------ free-hunting refills

void LevelManager::deduction_from_coins() {
    auto& store = PrefsStore::Current();
    int balance = store.Get(Keys::mycoins);
    Time::timeScale = 1;
    // Exactly 500 coins are enough and leave 0; with 499 nothing is taken and the other panel
    // opens.
    if (balance < kRefillPrice) {
        Show(not_enough_coins_panel, true);
        return;
    }
    // The coins are taken and stored before the bullets are handed out.
    store.Set(Keys::mycoins, balance - kRefillPrice);
    Debug::Log(std::to_string(balance - kRefillPrice));
    give_some_bullets();
}

void LevelManager::give_some_bullets() {
    Show(ObjectOf(Game_Elements.Timer_txt), true);
    Show(objective_text, true);
    Time::timeScale = 1;
    // Time and bullets are both renewed, whichever ran out: 200 on the clock and 10 bullets. A
    // count of 0 or more also keeps Update from opening the panel again.
    LevelTime = kFreeHuntingTime;
    bullets_remaining = kRefillBullets;
    Show(reload_panel, false);
    give_reward = false;
}

void LevelManager::show_video_ad() {
    // Only raises the flag; the bullets come from give_some_bullets, which lowers it again.
    give_reward = true;
}
