#include <string>
#include <vector>

#include "ads/ShowAds.h"
#include "gameplay/AutoFire.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/Gun.h"
#include "gameplay/GunHanddle.h"
#include "gameplay/HudKeys.h"
#include "gameplay/LevelManager.h"
#include "gameplay/hand_handler.h"
#include "gameplay/off_auto.h"
#include "platform/audio/AudioListener.h"
#include "platform/services/Application.h"
#include "platform/ui/Image.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "state/MenuChoices.h"
#include "world/level_parent_manager.h"

using namespace SceneKit;

namespace GameplayParts {

namespace {

const char* const kKeyHints =
    "W A S D walk   Shift run   Space jump   right button / wheel zoom   Z X C V aim\n"
    "R reload   Q gun   N night   G give up   M music   B sound   Esc pause";

}  // namespace

void BuildHud(GameplayBuild& b) {
    LevelManager* lm = b.lm;
    auto call = [&b](void (LevelManager::*handler)()) { return Bind(b.lm, handler); };
    GameObject* canvas = b.canvas;
    GameObject* sounds = b.sounds;
    GameObject* jeep = b.jeep;
    PlayerRig& rig = b.rig;
    GameObject* hud = Node("Hud", canvas);
    auto* hudManager = Node("Gameplay_Manager")->AddComponent<Gameplay_Manager>();
    // Top right, over the sky: at the bottom it would hide the cut-scene's start
    // button, at the top centre the timer and the objective line. The pause
    // button and the zoom slider stand below it.
    auto* hudAds = hudManager->gameObject()->AddComponent<ShowAds>();
    hudAds->banner = true;
    hudAds->banner_pos = AdPosition::TopRight;
    // Each level start (and each resume) reports "level_start_" + level + set. No
    // interstitial here: it would cover the instruction panel as the level opens.
    hudAds->firebase = true;
    hudAds->fire_base_ = "level_start_";
    hudManager->jeep = jeep;
    hudManager->player = rig.visible;
    hudManager->my_gun = rig.myGun;
    for (int g = 0; g < 6; ++g) hudManager->new_texture.push_back("gun_" + std::to_string(g));
    hudManager->autofire_ = rig.aim;
    hudManager->gun = rig.gun->gameObject();
    hudManager->gun_cam = rig.gunCam;
    GameObject* scenery = Node("envirment_");
    BuildScenery(Node("jungle", scenery), false);
    BuildScenery(Node("snow", scenery, false), true);
    hudManager->envirment_ = scenery;
    hudManager->zoom_sound = Sound("zoom_sound", sounds, "zoom", false, false);
    hudManager->slider_zoom_sound = Sound("slider_zoom_sound", sounds, "zoom_click", false, false);
    GameObject* steps = Node("foot_step_sound", sounds);
    Sound("footsteps_jungle", steps, "steps_grass", true, false);
    Sound("footsteps_snow", steps, "steps_snow", true, false);
    hudManager->foot_step_sound = steps;
    hudManager->hud_ = hud;
    // Above the dialog rectangle (the complete panel opens while it still shows)
    // and below the banner.
    Text* greatJob = Label("great_job", hud, "Great Job", {390, 80, 500, 80});
    greatJob->fontSize = 56;
    hudManager->great_job = greatJob->gameObject();
    hudManager->great_job->SetActive(false);
    hudManager->kill_tag = Label("kill_tag", hud, "", {390, 210, 500, 60})->gameObject();
    b.hud = hud;
    b.hudManager = hudManager;
    // Night vision works on the hand-placed animals of the scenery that became
    // active last.
    hudManager->findLevelAnimals.Connect(*hudManager, [](std::vector<Ref<GameObject>>& animals) {
        if (level_parent_manager* level = Present(level_parent_manager::instnace))
            animals = level->this_level_animals;
    });
    Ref<Gameplay_Manager> hudRef = hudManager;
    auto hudCall = [&b](void (Gameplay_Manager::*handler)()) {
        return Bind(b.hudManager, handler);
    };
    hudManager->scope = Panel("scope", hud, kFull, false);
    hudManager->scope->GetComponent<Image>()->sprite = "scope";
    auto* cross = Node("cross_img", hud)->AddComponent<Image>();
    cross->rect = {620, 340, 40, 40};
    cross->sprite = "crosshair";
    hudManager->cross_img = cross;
    rig.autoFire->tag_name = Label("tag_name", hud, " ", {560, 390, 160, 30});
    GameObject* hit = Panel("hit_effect", canvas, kFull, false);
    hit->GetComponent<Image>()->color = {0.8f, 0, 0, 0.4f};
    hit->AddComponent<off_auto>()->time_ = 0.5f;
    hudManager->hit_effect = hit;

    // Zoom slider with its hint hand, and the aiming sensitivity.
    auto* zoom = SliderFor("slider_", hud, {1180, 300, 60, 200}, 0, 2.9f);
    auto* hint = Node("hand", zoom->gameObject())->AddComponent<Image>();
    hint->rect = {1150, 460, 40, 40};
    hint->sprite = "hand";
    auto* hand = zoom->gameObject()->AddComponent<hand_handler>();
    hand->hand = zoom->gameObject()->FindChild("hand");
    zoom->AddListener([hudRef](float) {
        if (hudRef) hudRef->for_zoom();
    });
    hudManager->slider_ = zoom;
    b.zoom = zoom;
    auto* sensitivity = SliderFor("senstvit_slider", hud, {980, 660, 280, 40}, 0.5f, 5.0f);
    sensitivity->AddListener([hudRef](float) {
        if (hudRef) hudRef->senstivity_change();
    });
    hudManager->senstvit_slider = sensitivity;
    Button* night = ButtonFor("for_night_button", hud, "Night", {20, 200, 120, 56},
                              hudCall(&Gameplay_Manager::for_night_button));
    Button* musicOn = ButtonFor("for_music_on", hud, "Music on", {20, 270, 120, 56},
                                hudCall(&Gameplay_Manager::for_music_on));
    Button* musicOff = ButtonFor("for_music_off", hud, "Music off", {150, 270, 120, 56},
                                 hudCall(&Gameplay_Manager::for_music_off));
    Button* soundOn = ButtonFor("for_sound_on", hud, "Sound on", {20, 340, 120, 56},
                                hudCall(&Gameplay_Manager::for_sound_on));
    Button* soundOff = ButtonFor("for_sound_off", hud, "Sound off", {150, 340, 120, 56},
                                 hudCall(&Gameplay_Manager::for_sound_off));
    ButtonFor("Reload", hud, "Reload", {1080, 520, 160, 56},
              Bind(rig.main->GetComponent<GunHanddle>(), &GunHanddle::Reload));

    GameObject* timer = Node("Timer", hud, false);
    lm->Game_Elements.Timer = timer;
    lm->Game_Elements.Timer_txt = Label("Timer_txt", timer, "00:00", {560, 20, 160, 50});
    lm->objective_text = Label("objective_text", hud, "", {20, 20, 500, 40})->gameObject();
    lm->objective_bar = Label("objective_bar", hud, "", {20, 70, 200, 40});
    // A touch control: a window's mouse and keys walk instead, so it is built
    // hidden there (and the level flow only ever hides it).
    lm->joy_stick = Panel("joy_stick", hud, {40, 480, 200, 200}, Application::headless);
    ButtonFor("PauseGame", hud, "Pause", Corner(1), call(&LevelManager::PauseGame));
    Button* giveUp = ButtonFor("level_fail", hud, "Give up", {20, 410, 120, 56},
                               hudCall(&Gameplay_Manager::level_fail));

    // While hunting the window holds the pointer, so every button a player needs
    // there has a key, and the strip at the bottom names every key.
    auto* keys = hud->AddComponent<HudKeys>();
    keys->Bind(KeyCode::N, night);
    keys->Bind(KeyCode::G, giveUp);
    keys->BindToggle(KeyCode::M, musicOn, musicOff, [] { return AudioListener::volume() > 0; });
    keys->BindToggle(KeyCode::B, soundOn, soundOff, [] { return MenuChoices::sound_pressd; });
    Text* hints = Label("key_hints", hud, kKeyHints, {250, 672, 720, 44});
    hints->fontSize = 16;
    hints->color = {1.0f, 1.0f, 1.0f, 0.85f};
    if (Application::headless) {
        // Scripts drive a level through these before there is anything to shoot.
        ButtonFor("TestObjectiveCompleteBtnClick", hud, "Kill", Corner(2),
                  call(&LevelManager::TestObjectiveCompleteBtnClick));
        ButtonFor("TestLoseBtnClick", hud, "Lose", Corner(3),
                  call(&LevelManager::TestLoseBtnClick));
    }
}

}  // namespace GameplayParts
