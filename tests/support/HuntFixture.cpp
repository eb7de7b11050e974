#include "support/HuntFixture.h"

#include <algorithm>

#include "gameplay/AS_Bullet.h"
#include "gameplay/AutoFire.h"
#include "gameplay/Hit_Body.h"
#include "platform/render/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/core/Time.h"
#include "scenes/GameplayParts.h"

namespace {
constexpr int kAnimalLayer = 9;
}

void HuntFixture::SetUp() {
    WorldFixture::SetUp();
    world().BeginBuild();

    GameObject* flow = GameObject::Create("LevelManager");
    level = flow->AddComponent<LevelManager>();
    music = GameObject::Create("Background_SFX", flow);
    level->SFX_Elements.Background_SFX = music;
    auto* fx = GameObject::Create("FXAudioSource", flow)->AddComponent<AudioSource>();
    level->SFX_Elements.FXAudioSource = fx;
    level->SFX_Elements.LevelFailedSFX = "level_failed";
    failedPanel = GameObject::Create("LevelFailed", flow);
    failedPanel->SetActive(false);
    level->Game_Elements.LevelFailed = failedPanel;

    playerMain = GameObject::Create("PlayerMain");
    playerHealth = playerMain->AddComponent<DamageManager>();
    playerHealth->IsPlayer = true;
    GameObject* player = GameObject::Create("player", playerMain);
    player->tag = "Player";
    GameObject* rifle = GameObject::Create("guns", playerMain);
    rifle->transform.SetPosition(kEye);
    gun = rifle->AddComponent<Gun>();
    gun->SemiAuto = true;  // ready again at once: the tests fire several shots
    gun->Clip = 10;
    shootpoint = GameObject::Create("Shootpoint", rifle);
    camera = GameObject::Create("NormalCamera", rifle)->AddComponent<Camera>();
    gun->NormalCamera = camera;
    GameObject* myGun = GameObject::Create("my_gun", player);

    GameObject* aimRig = GameObject::Create("AutoFire", playerMain);
    auto* aim = aimRig->AddComponent<AutoFire>();
    aim->Shootpoint = shootpoint;
    aim->guns = rifle;
    aim->player = playerMain;

    GameObject* manager = GameObject::Create("Gameplay_Manager");
    hud = manager->AddComponent<Gameplay_Manager>();
    hud->player = player;
    hud->gun = rifle;
    hud->autofire_ = aimRig;
    GameObject* canvas = GameObject::Create("Canvas");
    hud->hud_ = GameObject::Create("Hud", canvas);
    hud->cross_img = GameObject::Create("cross_img", hud->hud_.Get())->AddComponent<Image>();
    auto* zoom = GameObject::Create("slider_", hud->hud_.Get())->AddComponent<Slider>();
    zoom->maxValue = 3;
    hud->slider_ = zoom;
    hud->kill_tag = GameObject::Create("kill_tag", hud->hud_.Get());
    hud->kill_tag->AddComponent<Text>();
    hud->kill_tag->SetActive(false);
    hud->great_job = GameObject::Create("great_job", hud->hud_.Get());
    hud->great_job->SetActive(false);
    hud->scope = GameObject::Create("scope", hud->hud_.Get());
    hud->scope->SetActive(false);
    hud->hit_effect = GameObject::Create("hit_effect", canvas);
    hud->hit_effect->SetActive(false);

    GameObject* newCam = GameObject::Create("new_cam");
    // The slow-motion bullet: its clip (real time) starts the flight.
    bulletTemplate = GameObject::CreateTemplate("Bullet");
    auto* parts = bulletTemplate->AddComponent<for_active_>();
    auto* flight = bulletTemplate->AddComponent<movingObj>();
    flight->SetEnabled(false);
    bulletTemplate->AddComponent<AS_Bullet>();
    auto* clip = bulletTemplate->AddComponent<Animator>();
    clip->unscaledTime = true;
    clip->AddEvent(0.05f, [](GameObject& o) { o.GetComponent<for_active_>()->go(); });
    parts->new_cam = newCam;
    parts->gun = myGun;
    parts->top_bullet = GameObject::Create("top_bullet", bulletTemplate);
    GameObject::Create("tip", parts->top_bullet.Get())->AddComponent<Renderer>();
    parts->midle = GameObject::Create("midle", bulletTemplate);
    parts->centr = GameObject::Create("centr", bulletTemplate);
    parts->cam_to_off = GameObject::Create("bullet_cam", bulletTemplate);
    parts->particle_bullet = GameObject::Create("particle_bullet", bulletTemplate);
    parts->fly_sound = GameObject::Create("fly_sound", bulletTemplate);
    parts->fly_sound->SetActive(false);
    parts->hit_particles = GameObject::Create("hit_particles", bulletTemplate);
    parts->hit_particles->SetActive(false);
    gun->Bullets = bulletTemplate;
    gun->miss_bullet = GameObject::CreateTemplate("miss_bullet");

    rock = GameObject::Create("Rock");
    rock->transform.SetPosition({0, 1.5f, -20});
    rock->AddComponent<BoxCollider>()->size = glm::vec3(4);

    levelObject = GameObject::Create("Level_1");
    GameplayParts::WireFreeHuntingRespawn();  // a death in free hunting reaches a test's spawner
    world().EndBuild();

    level->ActivateLevel();  // the hunt is on: kills count
    level->Objectives = 3;
    Step();  // the flow starts; colliders enter the world
    Time::timeScale = 1;
    Debug::ClearCaptured();
}

HuntFixture::Animal HuntFixture::AddAnimal(const std::string& name, float x, float z, int hp) {
    GameObject* root = GameObject::Create(name, levelObject);
    root->layer = kAnimalLayer;
    root->transform.SetPosition({x, 0, z});
    auto* health = root->AddComponent<DamageManager>();
    health->hp = hp;
    struct Part {
        const char* name;
        const char* tag;
        glm::vec3 at, size;
    };
    const Part parts[] = {
        {"Body", "Body", {0, 1, 0}, {1, 1, 2}},
        {"Head", "Head", {0, 2.5f, 0}, glm::vec3(0.6f)},
        {"Leg", "Leg", {0, 0.25f, -1.5f}, {0.3f, 0.5f, 0.3f}},  // nearest the player
        {"Antlers", "Untagged", {0, 3.3f, 0}, {0.8f, 0.4f, 0.4f}},
    };
    for (const Part& p : parts) {
        GameObject* part = GameObject::Create(p.name, root);
        part->layer = kAnimalLayer;
        part->tag = p.tag;
        part->transform.localPosition = p.at;
        part->AddComponent<BoxCollider>()->size = p.size;
        part->AddComponent<Hit_Body>();
    }
    return {root, health};
}

void HuntFixture::AimAt(const glm::vec3& point) {
    gun->transform().LookAt(point);
}

void HuntFixture::Fire() {
    RunFor(gun->FireRate + 0.1);
    gun->Shoot();
}

std::vector<GameObject*> HuntFixture::Roots(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* root : world().Roots())
        if (root->name == name) out.push_back(root);
    return out;
}

int HuntFixture::Count(const std::string& line) const {
    auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
