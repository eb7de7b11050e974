#include "scenes/GameplayScene.h"

#include <cmath>
#include <map>

#include "ads/ShowAds.h"
#include "gameplay/AS_Bullet.h"
#include "gameplay/AutoFire.h"
#include "gameplay/Coins_pickup.h"
#include "gameplay/CutScene_Manager.h"
#include "gameplay/DamageManager.h"
#include "gameplay/FPSInputController.h"
#include "gameplay/GameTutorial.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/Gun.h"
#include "gameplay/GunHanddle.h"
#include "gameplay/LevelManager.h"
#include "gameplay/for_active_.h"
#include "gameplay/for_coins.h"
#include "gameplay/for_instruction.h"
#include "gameplay/for_objective_new.h"
#include "gameplay/hand_handler.h"
#include "gameplay/off_auto.h"
#include "gameplay/statment_typing.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/CharacterController.h"
#include "platform/Image.h"
#include "platform/Renderer.h"
#include "platform/SphereCollider.h"
#include "platform/kits/AS_Environment.h"
#include "platform/kits/AS_Manager.h"
#include "platform/kits/FPSMotor.h"
#include "platform/kits/ScoreBoard.h"
#include "scenes/AfterShown.h"
#include "scenes/AnimalBodies.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"
#include "state/ModeSelection.h"
#include "world/animal_spawner.h"
#include "world/level_parent_manager.h"
#include "world/level_spawn_manager.h"
#include "world/movingObj.h"

using namespace SceneKit;

namespace {

// Layout rectangles of the reference 1280x720 screen.
constexpr Widget::Rect kFull{0, 0, 1280, 720};
constexpr Widget::Rect kDialog{340, 160, 600, 400};
Widget::Rect Row(int i) {
    return {440, 260.0f + 70.0f * i, 400, 56};
}
Widget::Rect Corner(int i) {
    return {1080, 20.0f + 70.0f * i, 180, 56};
}

GameObject* Sound(const std::string& name, GameObject* parent, const std::string& clip, bool loop,
                  bool shown) {
    GameObject* o = Node(name, parent, shown);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    source->playOnAwake = !clip.empty();
    return o;
}

// One template per kind of animal and per place in a level's line-up, so every
// animal of a level has a name of its own ("Raptor_2").
class AnimalTemplates {
  public:
    AnimalTemplates(const LevelContent& content, GameObject* player)
        : content_(content), player_(player) {}
    GameObject* Get(int species, int number) {
        auto key = std::make_pair(species, number);
        auto it = made_.find(key);
        if (it != made_.end()) return it->second;
        const auto s = static_cast<size_t>(species);
        GameObject* t =
            AnimalBodies::Template(content_.showcaseAnimals[s] + "_" + std::to_string(number),
                                   content_.species[s], player_);
        made_[key] = t;
        return t;
    }

  private:
    const LevelContent& content_;
    GameObject* player_;
    std::map<std::pair<int, int>, GameObject*> made_;
};

// Coins on the way from the player's start towards the animals; the player
// walks through them (they are triggers: they stop no one and no shot).
void PlaceCoins(GameObject* scenery) {
    constexpr int kCoins = 3;
    constexpr int kAmount = 10;
    GameObject* coins = Node("pickups", scenery);
    for (int c = 0; c < kCoins; ++c) {
        GameObject* coin = Node("coin_" + std::to_string(c + 1), coins);
        coin->transform.localPosition = {static_cast<float>(c % 2) * 0.5f, 0.8f,
                                         5.0f + 6.0f * static_cast<float>(c)};
        auto* volume = coin->AddComponent<SphereCollider>();
        volume->radius = 0.6f;
        volume->isTrigger = true;
        auto* pickup = coin->AddComponent<Coins_pickup>();
        pickup->amount_ = kAmount;
        pickup->paricles_ = Node("paricles_", coin, false);
        coin->AddComponent<Renderer>()->material = "gold";
    }
}

// Every level of the six sets: its scenery, whose spawner puts the animals on
// their marks when the level is shown, and a spawn point for the player.
void BuildLevels(LevelManager& lm, const LevelContent& content, GameObject* root,
                 AnimalTemplates& animals) {
    std::vector<Level_Data>* tables[6] = {&lm.Levels,        &lm.Levels_snow,
                                          &lm.Levels_new,    &lm.Levels_new_snow,
                                          &lm.Levels_safari, &lm.Levels_safari_snow};
    for (size_t s = 0; s < content.sets.size(); ++s) {
        GameObject* set = Node(LevelContent::kSetNames[s], root);
        for (size_t i = 0; i < content.sets[s].size(); ++i) {
            const auto& level = content.sets[s][i];
            std::string n = std::to_string(i + 1);
            GameObject* scenery = Node("Level_" + n, set, false);
            Node("animals", scenery);  // first child: the spawned animals go here
            auto* spawn = scenery->AddComponent<level_spawn_manager>();
            scenery->AddComponent<level_parent_manager>();
            for (int a = 0; a < level.objective; ++a) {
                GameObject* mark = Node("AnimalPoint_" + std::to_string(a + 1), scenery);
                mark->transform.localPosition = {-10.0f + 10.0f * static_cast<float>(a % 3), 0,
                                                 40.0f + 5.0f * static_cast<float>(a)};
                mark->transform.localRotation = Transform::Euler({0, 180.0f, 0});
                spawn->animals_prefeb.emplace_back(animals.Get(level.animal, a + 1));
                spawn->animals_position.emplace_back(mark);
            }
            PlaceCoins(scenery);
            GameObject* start = Node("SpawnPoint_" + n, set);
            start->transform.localPosition = {0, 1.6f, 0};
            Level_Data data;
            data.LevelObject = scenery;
            data.SpawnPoint = start;
            data.Objective = level.objective;
            data.isTimeBased = level.timed;
            data.LevelTime = level.time;
            data.Instruction = level.instruction;
            tables[s]->push_back(data);
        }
    }
}

// Free hunting's spawner: a pool of five per mode, one template per spawn point.
void BuildFreeHunting(LevelManager& lm, const LevelContent& content, AnimalTemplates& animals) {
    GameObject* spawner = Node("spawner_", nullptr, false);
    lm.spawner_ = spawner;
    auto* s = spawner->AddComponent<animal_spawner>();
    for (int k = 0; k < animal_spawner::kFirstSpawn; ++k) {
        GameObject* point = Node("position_" + std::to_string(k + 1), spawner);
        const float angle = glm::radians(72.0f * static_cast<float>(k));
        point->transform.localPosition = {40.0f * std::sin(angle), 0, 40.0f * std::cos(angle)};
        s->positions.emplace_back(point);
    }
    // Two kinds per mode: showcase animals 0/1 deer, 2/3 dinosaurs, 4/5 safari.
    std::vector<Ref<GameObject>>* pools[3] = {&s->animals, &s->dino, &s->animals_safari};
    const int kinds = static_cast<int>(content.showcaseAnimals.size());
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < animal_spawner::kFirstSpawn; ++k) {
            int species = std::min(2 * m + (k >= 3 ? 1 : 0), kinds - 1);
            pools[m]->emplace_back(animals.Get(species, 11 + k));
        }
}

struct PlayerRig {
    GameObject* main = nullptr;     // PlayerMain: motor, gun handler, input, health
    GameObject* visible = nullptr;  // the rig the finisher hides
    GameObject* aim = nullptr;      // carries AutoFire
    AutoFire* autoFire = nullptr;
    Gun* gun = nullptr;
    GameObject* myGun = nullptr;
    GameObject* gunCam = nullptr;
};

// The slow-motion bullet: its clip (on real time, the game is frozen) starts
// the flight; its parts fall away; it tests its path against the animals.
GameObject* BulletTemplate(GameObject* gunModel, GameObject* newCam) {
    GameObject* b = GameObject::CreateTemplate("Bullets");
    auto* parts = b->AddComponent<for_active_>();
    auto* flight = b->AddComponent<movingObj>();
    flight->SetEnabled(false);
    b->AddComponent<AS_Bullet>()->HitLayers = 1 << AnimalBodies::kAnimalLayer;
    auto* clip = b->AddComponent<Animator>();
    clip->unscaledTime = true;
    clip->AddEvent(0.05f, [](GameObject& o) {
        if (auto* f = o.GetComponent<for_active_>()) f->go();
    });
    parts->cam_to_off = Node("bullet_cam", b);
    parts->cam_to_off->AddComponent<Camera>();
    parts->top_bullet = Node("top_bullet", b);
    Node("tip", parts->top_bullet.Get())->AddComponent<Renderer>()->material = "brass";
    parts->midle = Node("midle", b);
    parts->midle->AddComponent<Renderer>()->material = "brass";
    parts->centr = Node("centr", b);
    parts->centr->AddComponent<Renderer>()->material = "brass";
    parts->particle_bullet = Node("particle_bullet", b);
    parts->fly_sound = Sound("fly_sound", b, "bullet_fly", true, false);
    parts->hit_particles = Node("hit_particles", b, false);
    flight->particles_new = Node("particles_new", b, false);
    parts->gun = gunModel;
    parts->new_cam = newCam;
    return b;
}

PlayerRig BuildPlayer() {
    PlayerRig r;
    r.main = Node("PlayerMain");
    r.main->tag = "Player";  // what coins and triggers know the player by
    auto* body = r.main->AddComponent<CharacterController>();
    body->center = {0, -0.7f, 0};  // the object is at eye height
    body->height = 1.8f;
    body->radius = 0.4f;
    auto* motor = r.main->AddComponent<FPSMotor>();
    auto* handler = r.main->AddComponent<GunHanddle>();
    r.main->AddComponent<FPSInputController>();
    auto* health = r.main->AddComponent<DamageManager>();
    health->IsPlayer = true;
    health->hp = 100;

    GameObject* head = Node("head", r.main);
    motor->head = head;
    r.gunCam = Node("gun_cam", head);
    auto* camera = r.gunCam->AddComponent<Camera>();
    GameObject* newCam = Node("new_cam", head);
    r.aim = Node("AutoFire", head);
    r.autoFire = r.aim->AddComponent<AutoFire>();
    r.autoFire->Shootpoint = Node("Shootpoint", r.aim);
    r.autoFire->player = r.main;

    r.visible = Node("player", r.main);
    r.myGun = Node("my_gun", r.visible);
    r.myGun->AddComponent<Renderer>();
    Node("gun_scope", r.myGun)->AddComponent<Renderer>();

    GameObject* guns = Node("guns", r.aim);
    r.autoFire->guns = guns;
    r.gun = guns->AddComponent<Gun>();
    r.gun->NormalCamera = camera;
    r.gun->FPSmotor = motor;
    r.gun->audiosource = guns->AddComponent<AudioSource>();
    r.gun->SoundGunFire = "rifle_shot";
    r.gun->FireRate = 1.0f;
    r.gun->BoltTime = 0.8f;
    r.gun->KickPower = 2.0f;
    r.gun->Spread = 1;
    r.gun->CrosshairImg = "crosshair";
    r.gun->CrosshairZoom = "scope";
    r.gun->MuzzlePoint = Node("MuzzlePoint", guns);
    r.gun->MuzzlePoint->transform.localPosition = {0.2f, -0.2f, 1.0f};
    r.gun->MuzzleFX = GameObject::CreateTemplate("MuzzleFX");
    GameObject* miss = GameObject::CreateTemplate("miss_bullet");
    auto* missFlight = miss->AddComponent<AS_Bullet>();
    missFlight->Speed = 400.0f;
    missFlight->LifeTime = 2.0f;
    r.gun->miss_bullet = miss;
    r.gun->Bullets = BulletTemplate(r.myGun, newCam);
    handler->Guns.emplace_back(r.gun);
    return r;
}

}  // namespace

void BuildGameplayScene() {
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));

    auto* lm = Node("LevelManager")->AddComponent<LevelManager>();
    Ref<LevelManager> flow = lm;
    auto call = [flow](void (LevelManager::*handler)()) {
        return [flow, handler] {
            if (flow) (flow.Get()->*handler)();
        };
    };

    // The world: ground, player rig, vehicle, sounds, levels, free-hunting spawner.
    GameObject* ground = Node("Ground");
    ground->transform.localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {4000, 1, 4000};
    Node("AS_Environment")->AddComponent<AS_Environment>()->WindSpeed = {0.5f, 0, 0};
    Node("AS_Manager")->AddComponent<AS_Manager>();
    Node("ScoreBoard")->AddComponent<ScoreBoard>();

    PlayerRig rig = BuildPlayer();
    GameObject* playerMain = rig.main;
    GameObject* jeep = Node("jeep", nullptr, false);
    GameObject* sounds = Node("Sounds");
    lm->SFX_Elements.Background_SFX = Sound("Background_SFX", sounds, "level_music", true, true);
    lm->SFX_Elements.FXAudioSource =
        Sound("FXAudioSource", sounds, "", false, true)->GetComponent<AudioSource>();
    lm->SFX_Elements.CoundDownSFX = Sound("CoundDownSFX", sounds, "countdown", true, false);
    lm->SFX_Elements.LevelCompleteSFX = "level_complete";
    lm->SFX_Elements.LevelFailedSFX = "level_failed";
    AnimalTemplates animals(content, playerMain);
    BuildLevels(*lm, content, Node("Levels"), animals);
    BuildFreeHunting(*lm, content, animals);
    lm->free_mode_position = Node("free_mode_position");
    lm->free_mode_position->transform.localPosition = {0, 1.6f, -20};
    lm->PlayerMain = playerMain;
    lm->bullets_remaining = content.freeBullets;
    lm->delay_ = content.delay;
    lm->weight = content.weight;
    lm->weight_new = content.weight_new;
    lm->weight_safari = content.weight_safari;

    auto* texts = Node("for_objective_new")->AddComponent<for_objective_new>();
    std::vector<std::string>* objectiveArrays[6] = {
        &texts->objectives,          &texts->objectives_snow,   &texts->objectives_new,
        &texts->objectives_new_snow, &texts->objectives_safari, &texts->objectives_safari_snow};
    for (size_t s = 0; s < content.sets.size(); ++s)
        for (auto& level : content.sets[s]) objectiveArrays[s]->push_back(level.objectiveText);

    // The HUD.
    GameObject* canvas = Node("Canvas");
    GameObject* hud = Node("Hud", canvas);
    auto* hudManager = Node("Gameplay_Manager")->AddComponent<Gameplay_Manager>();
    hudManager->gameObject()->AddComponent<ShowAds>()->banner = true;
    hudManager->jeep = jeep;
    hudManager->player = rig.visible;
    hudManager->my_gun = rig.myGun;
    for (int g = 0; g < 6; ++g) hudManager->new_texture.push_back("gun_" + std::to_string(g));
    hudManager->autofire_ = rig.aim;
    hudManager->gun = rig.gun->gameObject();
    hudManager->gun_cam = rig.gunCam;
    GameObject* scenery = Node("envirment_");
    Node("jungle", scenery);
    Node("snow", scenery, false);
    hudManager->envirment_ = scenery;
    hudManager->zoom_sound = Sound("zoom_sound", sounds, "zoom", false, false);
    hudManager->slider_zoom_sound = Sound("slider_zoom_sound", sounds, "zoom_click", false, false);
    GameObject* steps = Node("foot_step_sound", sounds);
    Sound("footsteps_jungle", steps, "steps_grass", true, false);
    Sound("footsteps_snow", steps, "steps_snow", true, false);
    hudManager->foot_step_sound = steps;
    hudManager->hud_ = hud;
    hudManager->great_job = Label("great_job", hud, "Great Job", {390, 120, 500, 80})->gameObject();
    hudManager->great_job->SetActive(false);
    hudManager->kill_tag = Label("kill_tag", hud, "", {390, 210, 500, 60})->gameObject();
    Ref<Gameplay_Manager> hudRef = hudManager;
    auto hudCall = [hudRef](void (Gameplay_Manager::*handler)()) {
        return [hudRef, handler] {
            if (hudRef) (hudRef.Get()->*handler)();
        };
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
    auto* zoom = SliderFor("slider_", hud, {1180, 200, 60, 300}, 0, 2.9f);
    Node("hand", zoom->gameObject())->AddComponent<Image>()->rect = {1150, 460, 40, 40};
    auto* hand = zoom->gameObject()->AddComponent<hand_handler>();
    hand->hand = zoom->gameObject()->FindChild("hand");
    zoom->AddListener([hudRef](float) {
        if (hudRef) hudRef->for_zoom();
    });
    hudManager->slider_ = zoom;
    auto* sensitivity = SliderFor("senstvit_slider", hud, {980, 660, 280, 40}, 0.5f, 5.0f);
    sensitivity->AddListener([hudRef](float) {
        if (hudRef) hudRef->senstivity_change();
    });
    hudManager->senstvit_slider = sensitivity;
    ButtonFor("for_night_button", hud, "Night", {20, 200, 120, 56},
              hudCall(&Gameplay_Manager::for_night_button));
    ButtonFor("for_music_on", hud, "Music on", {20, 270, 120, 56},
              hudCall(&Gameplay_Manager::for_music_on));
    ButtonFor("for_music_off", hud, "Music off", {150, 270, 120, 56},
              hudCall(&Gameplay_Manager::for_music_off));
    ButtonFor("for_sound_on", hud, "Sound on", {20, 340, 120, 56},
              hudCall(&Gameplay_Manager::for_sound_on));
    ButtonFor("for_sound_off", hud, "Sound off", {150, 340, 120, 56},
              hudCall(&Gameplay_Manager::for_sound_off));
    Ref<GunHanddle> handler = rig.main->GetComponent<GunHanddle>();
    ButtonFor("Reload", hud, "Reload", {1080, 520, 160, 56}, [handler] {
        if (handler) handler->Reload();
    });

    GameObject* timer = Node("Timer", hud, false);
    lm->Game_Elements.Timer = timer;
    lm->Game_Elements.Timer_txt = Label("Timer_txt", timer, "00:00", {560, 20, 160, 50});
    lm->objective_text = Label("objective_text", hud, "", {20, 20, 500, 40})->gameObject();
    lm->objective_bar = Label("objective_bar", hud, "", {20, 70, 200, 40});
    lm->joy_stick = Panel("joy_stick", hud, {40, 480, 200, 200}, true);
    ButtonFor("PauseGame", hud, "Pause", Corner(0), call(&LevelManager::PauseGame));
    ButtonFor("level_fail", hud, "Give up", {20, 410, 120, 56},
              hudCall(&Gameplay_Manager::level_fail));
    if (Application::headless) {
        // Scripts drive a level through these before there is anything to shoot.
        ButtonFor("TestObjectiveCompleteBtnClick", hud, "Kill", Corner(1),
                  call(&LevelManager::TestObjectiveCompleteBtnClick));
        ButtonFor("TestLoseBtnClick", hud, "Lose", Corner(2),
                  call(&LevelManager::TestLoseBtnClick));
    }

    // Instruction panels.
    GameObject* instruction = Panel("Instruction_Panel", canvas, kDialog, false);
    lm->Game_Elements.Instruction_Panel = instruction;
    ButtonFor("HideInstruction", instruction, "Play", Row(3), call(&LevelManager::HideInstruction));
    GameObject* freeInstruction = Panel("Instruction_Panel_free_mode", canvas, kDialog, false);
    lm->Game_Elements.Instruction_Panel_free_mode = freeInstruction;
    // One instruction text, on the panel this selection shows (the scene is
    // built anew for every selection).
    lm->Game_Elements.InstructionText = Label(
        "InstructionText", ModeSelection::Current().mode_index == 3 ? freeInstruction : instruction,
        "", {360, 180, 560, 200});
    Ref<GameObject> freePanel = freeInstruction;
    ButtonFor("HideInstruction_1", freeInstruction, "Play", Row(3), [flow, freePanel] {
        if (flow) flow->HideInstruction();
        if (freePanel) freePanel->SetActive(false);
    });

    // The tutorial over the HUD.
    GameObject* tutorialObject = Node("tutorial", canvas, false);
    lm->Game_Elements.tutorial = tutorialObject;
    auto* tutorial = tutorialObject->AddComponent<GameTutorial>();
    tutorial->MsgPanel = Panel("MsgPanel", tutorialObject, {340, 520, 600, 120}, false);
    Ref<GameTutorial> tutorialRef = tutorial;
    // Step k waits for the control its text names: the zoom bar slid up (or the
    // zoom button), a shot, a reload (by button or key: the gun handler hears both).
    GunHanddle* guns = rig.main->GetComponent<GunHanddle>();
    using Done = std::function<void()>;
    const std::function<void(Done)> controls[LevelContent::kTutorialControls] = {
        [zoom, guns](Done done) {
            zoom->AddListener([done](float value) {
                if (value > 0) done();
            });
            guns->onZoom.push_back(done);
        },
        [guns](Done done) { guns->onShoot.push_back(done); },
        [guns](Done done) { guns->onReload.push_back(done); },
    };
    for (size_t i = 0; i < content.tutorial.size() && i < std::size(controls); ++i) {
        std::string n = std::to_string(i + 1);
        Text* step =
            Label("Instruction_" + n, tutorialObject, content.tutorial[i], {360, 540, 560, 80});
        step->gameObject()->SetActive(false);
        tutorial->Instruction.emplace_back(step->gameObject());
        int count = static_cast<int>(i + 1);
        controls[i]([tutorialRef, count] {
            if (tutorialRef) tutorialRef->ShowInstruction(count);
        });
    }
    ButtonFor("skip_taturial", tutorialObject, "Skip", {20, 640, 160, 56},
              call(&LevelManager::skip_taturial));

    // Pause and result panels.
    GameObject* pause = Panel("pause_panel", canvas, kDialog, false);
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
    ButtonFor("level_restart", pause, "Restart", {340, 480, 180, 56},
              hudCall(&Gameplay_Manager::level_restart));
    ButtonFor("goto_mainmenu", pause, "Main menu", {540, 480, 180, 56},
              hudCall(&Gameplay_Manager::goto_mainmenu));
    ButtonFor("level_fail_1", pause, "Give up", {740, 480, 180, 56}, [flow, pauseRef, hudRef] {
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

    GameObject* complete = Panel("LevelComplete", canvas, kDialog, false);
    lm->Game_Elements.LevelComplete = complete;
    auto* award = complete->AddComponent<for_coins>();
    award->weight = Label("weight", complete, "", {380, 180, 520, 40});
    award->coins = Label("coins", complete, "", {380, 220, 520, 40})->gameObject();
    award->kill = Label("kill", complete, "", {380, 260, 520, 40})->gameObject();
    award->time = Label("time", complete, "", {380, 300, 520, 40})->gameObject();
    award->total_coinss = Label("total_coinss", complete, "", {380, 340, 520, 40})->gameObject();
    GameObject* banner = Node("banner_object", complete);
    banner->AddComponent<ShowAds>()->SetEnabled(false);
    award->banner_object = banner;
    ButtonFor("NextLevel", complete, "Next", {380, 480, 160, 56}, call(&LevelManager::NextLevel));
    ButtonFor("RetryLevel_1", complete, "Retry", {560, 480, 160, 56},
              call(&LevelManager::RetryLevel));
    ButtonFor("MainMenu_1", complete, "Home", {740, 480, 160, 56}, call(&LevelManager::MainMenu));

    GameObject* failed = Panel("LevelFailed", canvas, kDialog, false);
    lm->Game_Elements.LevelFailed = failed;
    Label("failed_text", failed, "Level Failed", {380, 200, 520, 60});
    ButtonFor("RetryLevel_2", failed, "Retry", Row(2), call(&LevelManager::RetryLevel));
    ButtonFor("MainMenu_2", failed, "Home", Row(3), call(&LevelManager::MainMenu));

    // Free hunting's refill panels and the unlock alert.
    GameObject* reload = Panel("reload_panel", canvas, kDialog, false);
    lm->reload_panel = reload;
    Label("reload_text", reload, "Out of bullets or time: 10 bullets and 200 s for 500 coins",
          {360, 180, 560, 80});
    ButtonFor("deduction_from_coins", reload, "Pay 500", Row(1),
              call(&LevelManager::deduction_from_coins));
    ButtonFor("show_video_ad", reload, "Watch a video", Row(2), call(&LevelManager::show_video_ad));
    ButtonFor("MainMenu_3", reload, "Home", Row(3), call(&LevelManager::MainMenu));
    GameObject* poor = Panel("not_enough_coins_panel", canvas, {440, 300, 400, 160}, false);
    lm->not_enough_coins_panel = poor;
    Label("not_enough_coins_text", poor, "Not enough coins", {460, 320, 360, 50});
    Ref<GameObject> poorRef = poor;
    ButtonFor("not_enough_coins_close", poor, "OK", {560, 390, 160, 56}, [poorRef] {
        if (poorRef) poorRef->SetActive(false);
    });
    GameObject* unlock = Panel("level_unlock_alert_panel", canvas, kDialog, false);
    lm->level_unlock_alert_panel = unlock;
    ButtonFor("play_unlocked_mode_level", unlock, "Play it", Row(1),
              call(&LevelManager::play_unlocked_mode_level));
    ButtonFor("play_current_level", unlock, "Later", Row(2),
              call(&LevelManager::play_current_level));

    // Loading overlays: they move on when their bar would be full.
    GameObject* loading = Panel("loading", canvas, kFull, false);
    loading->AddComponent<AfterShown>()->action = call(&LevelManager::for_next_delay);
    lm->loading = loading;
    GameObject* loadingRetry = Panel("loading_retry", canvas, kFull, false);
    loadingRetry->AddComponent<AfterShown>()->action = call(&LevelManager::for_retry_delay);
    lm->loading_retry = loadingRetry;
    GameObject* loadingHome = Panel("loading_home", canvas, kFull, false);
    loadingHome->AddComponent<AfterShown>()->action = call(&LevelManager::for_home_delay);
    lm->loading_home = loadingHome;

    // The cut-scene: the level's animal, then its instructions and the start control.
    GameObject* cut = Node("CutScene");
    auto* cutscene = cut->AddComponent<CutScene_Manager>();
    cutscene->things_to_off.emplace_back(hud);
    GameObject* showcase = Node("animals", cut);
    for (auto& species : content.showcaseAnimals)
        cutscene->animals.emplace_back(Node(species, showcase, false));
    std::vector<int>* animalArrays[6] = {&cutscene->deer_jungle,   &cutscene->deer_snow,
                                         &cutscene->dino_jungle,   &cutscene->dino_snow,
                                         &cutscene->safari_jungle, &cutscene->safari_snow};
    GameObject* cutInstructions = Node("instructions", cut, false);
    cutscene->instructions = cutInstructions;
    auto* instructionText = Label("cutscene_text", cutInstructions, "", {340, 560, 600, 60});
    auto* perLevel = instructionText->gameObject()->AddComponent<for_instruction>();
    std::vector<std::string>* instructionArrays[6] = {
        &perLevel->instruction,        &perLevel->instruction_snow,
        &perLevel->instruction_new,    &perLevel->instruction_new_snow,
        &perLevel->instruction_safari, &perLevel->instruction_safari_snow};
    for (size_t s = 0; s < content.sets.size(); ++s)
        for (auto& level : content.sets[s]) {
            animalArrays[s]->push_back(level.animal);
            instructionArrays[s]->push_back(level.cutsceneText);
        }
    Ref<GameObject> cutRef = cut;
    Ref<CutScene_Manager> cutManager = cutscene;
    ButtonFor("start_game", cutInstructions, "Start", {560, 630, 160, 56}, [cutManager, cutRef] {
        if (cutManager) cutManager->start_game();
        if (cutRef) cutRef->SetActive(false);
    });
}
