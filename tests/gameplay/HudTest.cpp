#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/MainMenu.h"
#include "frontend/gun_new_selection.h"
#include "gameplay/AutoFire.h"
#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/hand_handler.h"
#include "gameplay/movingObj.h"
#include "gameplay/night_vission_shader_change.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/GunBase.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/PrefsKeys.h"
#include "support/WorldFixture.h"
#include "world/level_parent_manager.h"

namespace {

constexpr int kAnimalLayer = 9;
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kWhite{1, 1, 1, 1};

int Plays(const std::string& clip) {
    const auto& log = AudioLog::Entries();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](auto& e) { return e.clip == clip; }));
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// A sound object that plays each time it is shown.
GameObject* Sound(const std::string& name, const std::string& clip) {
    GameObject* o = GameObject::Create(name);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = clip;
    source->playOnAwake = true;
    return o;
}

// The gameplay scene's HUD and aim rig, wired as the scene builder does, with
// the player at the origin aiming along +Z from eye height.
class Hud : public WorldFixture {
  protected:
    Gameplay_Manager* hud = nullptr;
    GunBase* gun = nullptr;
    GameObject* bullet = nullptr;  // the slow-motion bullet template
    Slider* zoom = nullptr;
    hand_handler* hint = nullptr;
    Slider* sensitivity = nullptr;
    Image* cross = nullptr;
    AutoFire* aim = nullptr;
    GameObject* shootpoint = nullptr;

    void Build() {
        world().BeginBuild();
        GameObject* manager = GameObject::Create("Gameplay_Manager");
        hud = manager->AddComponent<Gameplay_Manager>();

        GameObject* scenery = GameObject::Create("envirment_");
        GameObject::Create("jungle", scenery);
        GameObject::Create("snow", scenery)->SetActive(false);
        hud->envirment_ = scenery;

        GameObject* player = GameObject::Create("PlayerMain");
        hud->player = GameObject::Create("player", player);
        hud->my_gun = GameObject::Create("my_gun", hud->player.Get());
        hud->my_gun->AddComponent<Renderer>()->material = "plain";
        GameObject::Create("gun_scope", hud->my_gun.Get())->AddComponent<Renderer>()->material =
            "plain";
        hud->new_texture = {"gun_0", "gun_1", "gun_2"};

        GameObject* rig = GameObject::Create("AutoFire", player);
        aim = rig->AddComponent<AutoFire>();
        shootpoint = GameObject::Create("Shootpoint", rig);
        shootpoint->transform.SetPosition({0, 1.6f, 0});
        aim->Shootpoint = shootpoint;
        aim->player = player;
        aim->tag_name = GameObject::Create("tag_name")->AddComponent<Text>();
        GameObject* guns = GameObject::Create("guns", rig);
        gun = guns->AddComponent<GunBase>();
        bullet = GameObject::CreateTemplate("Bullets");
        bullet->AddComponent<movingObj>();
        gun->Bullets = bullet;
        aim->guns = guns;
        hud->autofire_ = rig;
        hud->gun = guns;

        GameObject* canvas = GameObject::Create("Canvas");
        hud->hud_ = GameObject::Create("Hud", canvas);
        cross = GameObject::Create("cross_img", hud->hud_.Get())->AddComponent<Image>();
        hud->cross_img = cross;
        hud->kill_tag = GameObject::Create("kill_tag", hud->hud_.Get());
        hud->kill_tag->AddComponent<Text>();
        hud->great_job = GameObject::Create("great_job", hud->hud_.Get());
        hud->great_job->SetActive(false);
        hud->scope = GameObject::Create("scope", hud->hud_.Get());
        hud->gun_cam = GameObject::Create("gun_cam", player);

        GameObject* zoomObject = GameObject::Create("slider_", hud->hud_.Get());
        zoom = zoomObject->AddComponent<Slider>();
        zoom->maxValue = 4;
        hint = zoomObject->AddComponent<hand_handler>();
        hint->hand = GameObject::Create("hand", zoomObject);
        hud->slider_ = zoom;
        Ref<Gameplay_Manager> ref = hud;
        zoom->AddListener([ref](float) {
            if (ref) ref->for_zoom();
        });

        sensitivity = GameObject::Create("senstvit_slider", canvas)->AddComponent<Slider>();
        sensitivity->maxValue = 10;
        hud->senstvit_slider = sensitivity;
        sensitivity->AddListener([ref](float) {
            if (ref) ref->senstivity_change();
        });

        hud->slider_zoom_sound = Sound("slider_zoom_sound", "zoom_click");
        hud->zoom_sound = Sound("zoom_sound", "zoom");
        world().EndBuild();
    }

    // An animal on layer 9 whose body part (a child) carries the collider, so
    // the hit's root is the animal, not its parent.
    struct Animal {
        GameObject* root;
        night_vission_shader_change* look;
        Renderer* skin;
    };
    Animal MakeAnimal(const std::string& name, glm::vec3 at, GameObject* parent = nullptr) {
        GameObject* root = GameObject::Create(name, parent);
        root->layer = kAnimalLayer;
        root->transform.SetPosition(at);
        root->AddComponent<DamageManager>();
        GameObject* body = GameObject::Create("body", root);
        body->layer = kAnimalLayer;
        body->AddComponent<BoxCollider>()->size = {1, 4, 1};
        auto* skin = GameObject::Create("mesh", root)->AddComponent<Renderer>();
        skin->material = name + "_skin";
        auto* look = root->AddComponent<night_vission_shader_change>();
        look->shader_ = skin->material;
        look->outline_ = "outline";
        look->object_to_change = skin;
        look->bar = GameObject::Create("bar", root);
        look->bar->SetActive(false);
        return {root, look, skin};
    }
    GameObject* Wall(glm::vec3 at) {
        GameObject* wall = GameObject::Create("wall");
        wall->transform.SetPosition(at);
        wall->AddComponent<BoxCollider>()->size = {4, 4, 1};
        return wall;
    }
    void AimAt(glm::vec3 point) { shootpoint->transform.LookAt(point); }
    movingObj* Flight() const { return bullet->GetComponent<movingObj>(); }
};

TEST_F(Hud, EverySceneStartSetsUpTheSceneAndResetsTheSensitivity) {
    PrefsStore::Current().Set(Keys::slider_value, 7.5f);  // the player's last choice
    ModeSelection* selection = GameObject::Create("ModeSelection")->AddComponent<ModeSelection>();
    selection->index_envirnment = 1;
    gun_new_selection::counter = 2;
    GameManager::Instance().CurrentLevel = 3;
    Time::timeScale = 0;
    Build();

    EXPECT_EQ(Lines(), (std::vector<std::string>{"slider2", "3"}));
    EXPECT_EQ(PrefsStore::Current().Get(Keys::slider_value), 2.0f);
    EXPECT_EQ(sensitivity->value(), 2.0f);
    EXPECT_EQ(gun->MouseSensitive, 2.0f);
    EXPECT_EQ(Gameplay_Manager::instance.get(), hud);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(hud->envirment_->GetChild(0)->activeSelf());
    EXPECT_TRUE(hud->envirment_->GetChild(1)->activeSelf());
    EXPECT_EQ(hud->my_gun->GetComponent<Renderer>()->material, "gun_2");
    EXPECT_EQ(hud->my_gun->GetChild(0)->GetComponent<Renderer>()->material, "gun_2");

    // The player moves the slider; the next start puts it back.
    sensitivity->SetValue(6);
    EXPECT_EQ(gun->MouseSensitive, 6.0f);
    EXPECT_EQ(PrefsStore::Current().Get(Keys::slider_value), 6.0f);
    hud->gameObject()->SetActive(false);
    hud->gameObject()->SetActive(true);
    EXPECT_EQ(PrefsStore::Current().Get(Keys::slider_value), 2.0f);
    EXPECT_EQ(sensitivity->value(), 2.0f);
    EXPECT_EQ(gun->MouseSensitive, 2.0f);
}

TEST_F(Hud, ASelectionOutsideTheSceneDataWarnsAndChangesNothing) {
    ModeSelection* selection = GameObject::Create("ModeSelection")->AddComponent<ModeSelection>();
    selection->index_envirnment = 4;
    gun_new_selection::counter = 3;
    Build();
    EXPECT_EQ(hud->my_gun->GetComponent<Renderer>()->material, "plain");
    EXPECT_EQ(hud->my_gun->GetChild(0)->GetComponent<Renderer>()->material, "plain");
    EXPECT_EQ(Debug::Warnings().size(), 2u);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(gun->MouseSensitive, 2.0f);  // the rest of the set-up still runs
}

TEST_F(Hud, TheZoomSliderPicksTheLevelAndSwapsCrosshairForScope) {
    Build();
    struct Case {
        float value;
        int level;
        bool zooming, crossShown, handShown;
    } cases[] = {
        {2.7f, 2, true, false, false}, {0.0f, 0, false, true, true},
        {0.5f, 0, true, false, false},  // zoomed in at the first level
        {3.5f, 2, true, false, false},  // beyond the gun's three levels: the last one
        {0.0f, 0, false, true, true},
    };
    int sounds = Plays("zoom_click");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        zoom->SetValue(c.value);
        EXPECT_EQ(Plays("zoom_click"), ++sounds);
        EXPECT_EQ(gun->IndexZoom, c.level);
        EXPECT_EQ(gun->Zooming, c.zooming);
        EXPECT_EQ(cross->gameObject()->activeSelf(), c.crossShown);
        EXPECT_EQ(hint->hand->activeSelf(), c.handShown);
    }
    EXPECT_EQ(Debug::Warnings().size(), 1u);  // the 3.5
}

TEST_F(Hud, NightVisionAlternatesAndSkipsAbsentAnimals) {
    Build();
    Animal deer = MakeAnimal("deer", {0, 0, 50});
    Animal boar = MakeAnimal("boar", {5, 0, 50});
    GameObject* rock = GameObject::Create("rock");  // listed, but without the look component
    auto* level = GameObject::Create("Level_1")->AddComponent<level_parent_manager>();
    level->this_level_animals = {deer.root, boar.root, rock};
    GameObject::Destroy(boar.root);
    Step();
    Debug::ClearCaptured();

    hud->for_night_button();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1", "3132", "3132"}));
    EXPECT_TRUE(hud->night_pressed);
    EXPECT_FALSE(hud->gun_cam->activeSelf());

    deer.skin->material = "night";
    Debug::ClearCaptured();
    hud->for_night_button();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2"}));
    EXPECT_FALSE(hud->night_pressed);
    EXPECT_TRUE(hud->gun_cam->activeSelf());
    EXPECT_EQ(deer.skin->material, "deer_skin");
    EXPECT_EQ(hud->last_pressed, 0);

    Debug::ClearCaptured();
    hud->for_night_button();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1", "3132", "3132"}));
    EXPECT_TRUE(hud->night_pressed);
    EXPECT_FALSE(hud->gun_cam->activeSelf());
}

TEST_F(Hud, MusicAndSoundButtons) {
    Build();
    hud->for_sound_off();  // no menu has run: nothing to set
    auto* menu = GameObject::Create("MainMenu")->AddComponent<MainMenu>();
    hud->for_music_off();
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    hud->for_music_on();
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    hud->for_sound_off();
    EXPECT_FALSE(menu->sound_pressd);
    hud->for_sound_on();
    EXPECT_TRUE(menu->sound_pressd);
}

TEST_F(Hud, AfterTheFinisherTheHudComesBack) {
    Build();
    for (GameObject* o :
         {hud->autofire_.Get(), cross->gameObject(), hud->player.Get(), hud->hud_.Get()})
        o->SetActive(false);
    hud->fire_pressed = true;
    hud->after_shot();
    for (GameObject* o : {hud->great_job.Get(), hud->autofire_.Get(), cross->gameObject(),
                          hud->player.Get(), hud->hud_.Get()})
        EXPECT_TRUE(o->activeSelf()) << o->name;
    EXPECT_FALSE(hud->kill_tag->activeSelf());
    EXPECT_FALSE(hud->fire_pressed);
}

TEST_F(Hud, KillTagShowsItsTextAndRestartsOnRequest) {
    Build();
    auto* sound = hud->kill_tag->AddComponent<AudioSource>();
    sound->clip = "praise";
    sound->playOnAwake = true;
    const int before = Plays("praise");
    hud->ShowKillTag("Head Shot", false);  // already shown: not restarted
    EXPECT_EQ(hud->kill_tag->GetComponent<Text>()->text, "Head Shot");
    EXPECT_EQ(Plays("praise"), before);
    hud->ShowKillTag("Heart Shot", true);
    EXPECT_EQ(hud->kill_tag->GetComponent<Text>()->text, "Heart Shot");
    EXPECT_EQ(Plays("praise"), before + 1);
    hud->kill_tag->SetActive(false);
    hud->ShowKillTag("You Are A Good Hunter", false);
    EXPECT_TRUE(hud->kill_tag->activeSelf());
}

TEST_F(Hud, LevelFailFailsTheLevelAndHidesThePlayerHalfARealSecondLater) {
    Build();
    auto* flow = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    flow->Game_Elements.LevelFailed = GameObject::Create("LevelFailed");
    flow->Game_Elements.LevelFailed->SetActive(false);
    flow->SFX_Elements.FXAudioSource = GameObject::Create("FX")->AddComponent<AudioSource>();
    flow->SFX_Elements.LevelFailedSFX = "level_failed";
    Step();
    flow->Objectives = 2;
    Debug::ClearCaptured();

    hud->level_fail();
    EXPECT_EQ(Count(Lines(), "level fail"), 1);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_EQ(Plays("level_failed"), 1);
    EXPECT_TRUE(flow->Game_Elements.LevelFailed->activeSelf());
    ASSERT_EQ(Time::timeScale, 0.0f);  // game time stands still from here
    RunFor(0.45);
    EXPECT_TRUE(hud->player->activeSelf());
    RunFor(0.05);
    EXPECT_FALSE(hud->player->activeSelf());
}

TEST_F(Hud, TheCrosshairIsGreenOnlyOverAnAnimalInTheOpen) {
    Build();
    GameObject* level = GameObject::Create("Level_1");  // the animal's parent has no health
    Animal deer = MakeAnimal("deer", {0, 0, 20}, level);
    Wall({10, 0, 20});
    Animal boar = MakeAnimal("boar", {-10, 0, 30});
    Wall({-5, 0, 15});  // halfway along the aim at the boar

    struct Case {
        const char* what;
        glm::vec3 aimAt;
        glm::vec4 colour;
        GameObject* target;  // the finisher's animal afterwards
        float distance;
    } cases[] = {
        {"deer in the open", {0, 1.6f, 20}, kGreen, deer.root, 20},
        {"scenery", {10, 1.6f, 20}, kWhite, deer.root, 20},
        {"the sky", {0, 50, 20}, kWhite, deer.root, 20},
        {"boar behind a wall", {-10, 1.6f, 30}, kWhite, boar.root, glm::length(glm::vec2(10, 30))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AimAt(c.aimAt);
        cross->color = {0, 0, 1, 1};
        aim->tag_name->text = "stale";
        Step();
        EXPECT_EQ(cross->color, c.colour);
        EXPECT_EQ(aim->tag_name->text, " ");
        EXPECT_EQ(Flight()->animal.Get(), c.target);
        EXPECT_NEAR(aim->distance_, c.distance, 1e-3f);
    }
}

TEST_F(Hud, OnlyTheAimedAnimalIsOutlinedAndShowsItsBar) {
    Build();
    Animal first = MakeAnimal("deer", {0, 0, 20});
    Animal middle = MakeAnimal("boar", {10, 0, 20});
    Animal last = MakeAnimal("bear", {-10, 0, 30});
    Wall({-5, 0, 15});  // hides the bear from the all-layer ray only

    struct Case {
        const char* what;
        glm::vec3 aimAt;
        const char *first, *middle, *last;  // materials
        bool firstBar, middleBar, lastBar;
    } cases[] = {
        {"first animal", {0, 1.6f, 20}, "outline", "boar_skin", "bear_skin", true, false, false},
        {"middle animal", {10, 1.6f, 20}, "deer_skin", "outline", "bear_skin", false, true, false},
        {"nothing", {0, 50, 20}, "deer_skin", "boar_skin", "bear_skin", false, false, false},
        {"behind a wall",
         {-10, 1.6f, 30},
         "deer_skin",
         "boar_skin",
         "bear_skin",
         false,
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AimAt(c.aimAt);
        Step();
        EXPECT_EQ(first.skin->material, c.first);
        EXPECT_EQ(middle.skin->material, c.middle);
        EXPECT_EQ(last.skin->material, c.last);
        EXPECT_EQ(first.look->bar->activeSelf(), c.firstBar);
        EXPECT_EQ(middle.look->bar->activeSelf(), c.middleBar);
        EXPECT_EQ(last.look->bar->activeSelf(), c.lastBar);
    }

    // Switched off while outlined, the animal gets its own material back.
    AimAt({0, 1.6f, 20});
    Step();
    ASSERT_EQ(first.skin->material, "outline");
    first.look->SetEnabled(false);
    EXPECT_EQ(first.skin->material, "deer_skin");
}

}  // namespace
