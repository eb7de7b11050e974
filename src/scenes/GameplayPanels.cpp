#include "ads/ShowAds.h"
#include "gameplay/FailReason.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LevelUnlockAlert.h"
#include "gameplay/RefillVideo.h"
#include "gameplay/for_coins.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scenes/GameplayParts.h"
#include "scenes/LoadingOverlay.h"
#include "scenes/SceneKit.h"
#include "state/Selection.h"

using namespace SceneKit;

namespace GameplayParts {

namespace {

// The complete panel and the unlock alert over it stand right of the middle:
// the result's medium banner takes the bottom left corner (480x400 of the
// layout), and covers nothing of theirs there.
constexpr Widget::Rect kResult{580, 160, 600, 400};
constexpr AdPosition kResultBanner = AdPosition::BottomLeft;

Widget::Rect InResult(float x, float y, float w, float h) {
    return {kResult.x + x, kResult.y + y, w, h};
}

// A dialog's title, in its card's header band.
void Title(const std::string& name, GameObject* dialog, const std::string& text,
           const Widget::Rect& card) {
    Label(name, dialog, text, {card.x + 20, card.y, card.w - 40, 48})->fontSize = 32;
}

// A row of the result dialogs: a button across the middle.
Widget::Rect ResultRow(int i) {
    return InResult(100, 100.0f + 70.0f * i, 400, 56);
}

}  // namespace

void BuildInstructions(GameplayBuild& b) {
    LevelManager* lm = b.lm;
    Ref<LevelManager> flow = lm;
    auto call = [&b](void (LevelManager::*handler)()) { return Bind(b.lm, handler); };
    GameObject* canvas = b.canvas;
    // Every dialog of the level takes every press while it shows: nothing under
    // it reacts, and no press becomes a shot (which would start time again).
    GameObject* instruction = Dialog("Instruction_Panel", canvas, kDialog, false);
    lm->Game_Elements.Instruction_Panel = instruction;
    Title("instruction_title", instruction, "Your hunt", kDialog);
    ButtonFor("HideInstruction", instruction, "Play", Row(3), call(&LevelManager::HideInstruction));
    GameObject* freeInstruction = Dialog("Instruction_Panel_free_mode", canvas, kDialog, false);
    lm->Game_Elements.Instruction_Panel_free_mode = freeInstruction;
    Title("instruction_title_1", freeInstruction, "Free hunting", kDialog);
    // One instruction text, on the panel this selection shows (the scene is
    // built anew for every selection).
    lm->Game_Elements.InstructionText =
        Label("InstructionText", Selection::IsFreeHunting() ? freeInstruction : instruction, "",
              {360, 220, 560, 200});
    Ref<GameObject> freePanel = freeInstruction;
    ButtonFor("HideInstruction_1", freeInstruction, "Play", Row(3), [flow, freePanel] {
        if (flow) flow->HideInstruction();
        if (freePanel) freePanel->SetActive(false);
    });
}

void BuildPanels(GameplayBuild& b) {
    LevelManager* lm = b.lm;
    Ref<LevelManager> flow = lm;
    auto call = [&b](void (LevelManager::*handler)()) { return Bind(b.lm, handler); };
    auto hudCall = [&b](void (Gameplay_Manager::*handler)()) {
        return Bind(b.hudManager, handler);
    };
    Ref<Gameplay_Manager> hudRef = b.hudManager;
    GameObject* canvas = b.canvas;
    GameObject* hud = b.hud;
    // Taller than the other dialogs: four rows, then a row of three below them.
    GameObject* pause = Dialog("pause_panel", canvas, {340, 160, 600, 500}, false);
    lm->pause_panel = pause;
    Ref<GameObject> pauseRef = pause;
    ButtonFor("ResumeGame", pause, "Resume", Row(0), [flow, pauseRef] {
        if (pauseRef) pauseRef->SetActive(false);
        if (flow) flow->ResumeGame();
    });
    ButtonFor("RetryLevel", pause, "Retry", Row(1), call(&LevelManager::RetryLevel));
    ButtonFor("MainMenu", pause, "Home", Row(2), call(&LevelManager::MainMenu));
    ButtonFor("animasl_demo_scene", pause, "Animals", Row(3),
              hudCall(&Gameplay_Manager::animasl_demo_scene));
    ButtonFor("level_restart", pause, "Restart", {350, 590, 180, 56},
              hudCall(&Gameplay_Manager::level_restart));
    ButtonFor("goto_mainmenu", pause, "Main menu", {550, 590, 180, 56},
              hudCall(&Gameplay_Manager::goto_mainmenu));
    ButtonFor("level_fail_1", pause, "Give up", {750, 590, 180, 56}, [flow, pauseRef, hudRef] {
        // Out of the pause first, so the fail sound is heard.
        if (pauseRef) pauseRef->SetActive(false);
        if (flow) flow->ResumeGame();
        if (hudRef) hudRef->level_fail();
    });
    Ref<GameObject> hudPause = pause;
    // The HUD's pause button shows the panel, the flow handles the rest.
    hud->FindChild("PauseGame")->GetComponent<Button>()->AddListener([hudPause] {
        if (hudPause) hudPause->SetActive(true);
    });

    GameObject* complete = Dialog("LevelComplete", canvas, kResult, false);
    lm->Game_Elements.LevelComplete = complete;
    Title("complete_text", complete, "Level Complete", kResult);
    // Each value with its caption on its left.
    auto* award = complete->AddComponent<for_coins>();
    auto valueRow = [complete](const char* name, const char* caption, int i) {
        const float y = 70.0f + 44.0f * static_cast<float>(i);
        Text* label =
            Label(std::string(name) + "_caption", complete, caption, InResult(40, y, 260, 40));
        label->alignment = Text::Alignment::Left;
        label->color = {0.8f, 0.85f, 0.8f, 1.0f};
        Text* value = Label(name, complete, "", InResult(300, y, 260, 40));
        value->alignment = Text::Alignment::Right;
        return value;
    };
    award->weight = valueRow("weight", "Trophy weight", 0);
    award->coins = valueRow("coins", "Coins won", 1)->gameObject();
    award->kill = valueRow("kill", "Kills", 2)->gameObject();
    award->time = valueRow("time", "Time (minutes)", 3)->gameObject();
    award->total_coinss = valueRow("total_coinss", "Coin balance", 4)->gameObject();
    GameObject* banner = Node("banner_object", complete);
    // The result's medium banner, switched on by the award's for_banner.
    auto* resultAds = banner->AddComponent<ShowAds>();
    resultAds->banner = true;
    resultAds->sceneIndex = 1;
    resultAds->banner_pos = kResultBanner;
    resultAds->interstitial = true;
    resultAds->SetEnabled(false);
    award->banner_object = banner;
    ButtonFor("NextLevel", complete, "Next", InResult(40, 320, 160, 56),
              call(&LevelManager::NextLevel));
    ButtonFor("RetryLevel_1", complete, "Retry", InResult(220, 320, 160, 56),
              call(&LevelManager::RetryLevel));
    ButtonFor("MainMenu_1", complete, "Home", InResult(400, 320, 160, 56),
              call(&LevelManager::MainMenu));
    // The result's short fake loading, over the panel's buttons (added last): it
    // hides itself after 2 s and then switches the result's ads on (for_banner).
    LoadingOverlayConfig fake;
    fake.name = "loading_fake";
    fake.off_after_complete = true;
    fake.when_full = [] {};  // no load of its own: the panel stays
    GameObject* loadingFake = BuildLoadingOverlay(complete, fake);
    loadingFake->SetActive(true);
    award->loading_fake = loadingFake;

    GameObject* failed = Dialog("LevelFailed", canvas, kDialog, false);
    lm->Game_Elements.LevelFailed = failed;
    Title("failed_text", failed, "Level Failed", kDialog);
    // Why, as the panel opens: time up, killed or given up.
    Text* reason = Label("fail_reason", failed, "", {380, 240, 520, 50});
    reason->fontSize = 28;
    reason->color = {1.0f, 0.8f, 0.5f, 1.0f};
    failed->AddComponent<FailReason>()->fail_reason = reason;
    // An interstitial as the failed panel opens, when one has loaded.
    failed->AddComponent<ShowAds>()->interstitial = true;
    ButtonFor("RetryLevel_2", failed, "Retry", Row(2), call(&LevelManager::RetryLevel));
    ButtonFor("MainMenu_2", failed, "Home", Row(3), call(&LevelManager::MainMenu));

    // Free hunting's refill panels and the unlock alert.
    GameObject* reload = Dialog("reload_panel", canvas, kDialog, false);
    lm->reload_panel = reload;
    Title("reload_title", reload, "Refill", kDialog);
    Label("reload_text", reload, "Out of bullets or time: 10 bullets and 200 s for 500 coins",
          {360, 220, 560, 80});
    ButtonFor("deduction_from_coins", reload, "Pay 500", Row(1),
              call(&LevelManager::deduction_from_coins));
    Ref<RefillVideo> video = reload->AddComponent<RefillVideo>();
    ButtonFor("show_video_ad", reload, "Watch a video", Row(2), [flow, video] {
        if (flow) flow->show_video_ad();
        if (video) video->Watch();
    });
    ButtonFor("MainMenu_3", reload, "Home", Row(3), call(&LevelManager::MainMenu));
    GameObject* poor = Dialog("not_enough_coins_panel", canvas, {440, 300, 400, 160}, false);
    lm->not_enough_coins_panel = poor;
    Label("not_enough_coins_text", poor, "Not enough coins", {460, 300, 360, 48});
    Ref<GameObject> poorRef = poor;
    ButtonFor("not_enough_coins_close", poor, "OK", {560, 390, 160, 56}, [poorRef] {
        if (poorRef) poorRef->SetActive(false);
    });
    GameObject* unlock = Dialog("level_unlock_alert_panel", canvas, kResult, false);
    lm->level_unlock_alert_panel = unlock;
    Title("alert_title", unlock, "A new hunt is open", kResult);
    // Shown over the complete panel when the level just completed leads to a set
    // newly open to the player.
    auto* alert = complete->AddComponent<LevelUnlockAlert>();
    alert->level_unlock_alert_panel = unlock;
    alert->alert_text = Label("alert_text", unlock, "", InResult(20, 60, 560, 80));
    ButtonFor("play_unlocked_mode_level", unlock, "Play it", ResultRow(1),
              call(&LevelManager::play_unlocked_mode_level));
    // Its way back: the complete panel under it, with its own buttons.
    ButtonFor("play_current_level", unlock, "Later", ResultRow(2),
              call(&LevelManager::play_current_level));

    // Loading overlays: the level flow moves on once their bar is full.
    auto overlay = [&](const char* name, void (LevelManager::*handler)()) {
        LoadingOverlayConfig config;
        config.name = name;
        config.value = 10.0f;  // full in one second
        config.when_full = call(handler);
        return BuildLoadingOverlay(canvas, config);
    };
    lm->loading = overlay("loading", &LevelManager::for_next_delay);
    lm->loading_retry = overlay("loading_retry", &LevelManager::for_retry_delay);
    lm->loading_home = overlay("loading_home", &LevelManager::for_home_delay);
}

}  // namespace GameplayParts
