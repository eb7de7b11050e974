#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/Game_Dialogues.h"
#include "gameplay/Level_Data.h"
#include "gameplay/SFX_Objects.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Text.h"
#include "state/Selection.h"

// The gameplay scene's level flow: picks the level's record, places the player,
// shows the instructions, runs the objective count, the countdown and free
// hunting's bullets, and ends the level with its result panel.
class LevelManager : public Component {
  public:
    // The controller of the running scene (found in the scene when not registered).
    static LevelManager* Instance();

    int bullets_remaining = 0;
    Ref<GameObject> spawner_;
    Ref<GameObject> free_mode_position;
    Ref<GameObject> reload_panel;
    Ref<GameObject> not_enough_coins_panel;
    Ref<GameObject> level_unlock_alert_panel;
    Ref<GameObject> loading;
    Ref<GameObject> loading_retry;  // a retry's own overlay, so it reaches for_retry_delay
    Ref<GameObject> joy_stick;
    Ref<GameObject> loading_home;
    Ref<GameObject> objective_text;  // carries a Text
    Ref<Text> objective_bar;
    Ref<GameObject> pause_panel;  // shown when the back key pauses
    std::vector<float> delay_;
    std::vector<int> weight, weight_new, weight_safari;
    Ref<GameObject> PlayerMain;
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    std::vector<Level_Data> Levels, Levels_snow, Levels_new, Levels_new_snow, Levels_safari,
        Levels_safari_snow;

    int Current = 0;
    bool isTimerEnabled = false;
    float LevelTime = 0;
    int Objectives = 0;
    bool give_reward = false;
    std::vector<Ref<AudioSource>> allAudioSource;

    void Awake() override;
    void Start() override;
    void Update() override;
    void References(RefVisitor& v) override;

    // The six level tables in set order (Selection::SetIndex), and their names.
    std::array<std::vector<Level_Data>*, Selection::kSets> Tables();
    std::array<const std::vector<Level_Data>*, Selection::kSets> Tables() const;
    static constexpr std::array<const char*, Selection::kSets> kTableNames = {
        "Levels",          "Levels_snow",   "Levels_new",
        "Levels_new_snow", "Levels_safari", "Levels_safari_snow"};
    // The table of the current selection (empty in free hunting).
    const std::vector<Level_Data>& SelectedTable() const;
    // Entry Current - 1 of that table; null (with a warning) when the scene has no such level.
    const Level_Data* CurrentRecord() const;
    // Set by ActivateLevel: until then no kill counts and no level completes.
    bool LevelActivated() const { return activated_; }

    void ShowInstruction();
    void ActivateLevelTime();
    void SpawnPlayer();
    void HideInstruction();
    void resume_after_instruction();
    void skip_taturial();
    void ActivateLevel();
    void Game_start_things();
    void GameTimer();
    void TestObjectiveCompleteBtnClick();
    void TestLoseBtnClick();
    void OnLevelCheck();
    Sequence OnLevelStatus();
    void StopAllSounds();
    void UpdateLevel();
    void PauseGame();
    void ResumeGame();
    void NextLevel();
    void RetryLevel();
    void MainMenu();
    void for_next_delay();
    void for_retry_delay();
    void for_home_delay();
    void play_unlocked_mode_level();
    void play_current_level();
    void deduction_from_coins();
    void give_some_bullets();
    void show_video_ad();

    static inline std::shared_ptr<LevelManager> _instance;

  private:
    bool resultStarted_ = false;
    bool activated_ = false;
    static inline StaticReset reset_{[] { _instance.reset(); }};
};
