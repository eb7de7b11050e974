/*
 * Plays the gameplay scene's HUD as a player would and checks what the HUD, the rig, the animals,
 * the stored settings and the logs show afterwards. A test first puts in place what the scene
 * reads at its start, such as the chosen gun, level and stored sensitivity, and then calls Build,
 * which makes the scene and fills the fixture's pointers. From there it moves sliders, clicks
 * buttons or aims the rig, and runs frames where the result needs them. Log lines and sounds pile
 * up as the scene runs, so many checks clear the captured lines or take a count first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/MainMenu.h"
#include "frontend/gun_new_selection.h"
#include "gameplay/AutoFire.h"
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
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/AnimalBodies.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/PrefsKeys.h"
#include "support/HuntFixture.h"
#include "world/level_parent_manager.h"

namespace {

// The two crosshair colours the aim may leave. They are compared exactly, and the crosshair test
// paints the cross blue beforehand, so neither can be a leftover.
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kWhite{1, 1, 1, 1};

// Counts over the whole audio log, including what played while the scene was built, so most
// callers compare with an earlier count.
int Plays(const std::string& clip) {
    const auto& log = AudioLog::Entries();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](auto& e) { return e.clip == clip; }));
}

// The gameplay scene's HUD and player rig as its builders make them, built by
// each test once it has set what the scene's start reads.
class Hud : public HuntFixture {
  protected:
    // Goes straight to WorldFixture's set-up, past any of HuntFixture's, so that no scene starts
    // before the test has stored what that start reads.
    void SetUp() override { WorldFixture::SetUp(); }

    // Null until Build has run; the scene's objects own what these point to.
    Slider* zoom = nullptr;
    hand_handler* hint = nullptr;
    Slider* sensitivity = nullptr;
    Image* cross = nullptr;
    AutoFire* aim = nullptr;

    // BuildScene has to come first: hud and rig are read right after it. The hint sits on the zoom
    // slider's own object, so it is found through the slider.
    void Build() {
        BuildScene();
        zoom = hud->slider_.Get();
        hint = zoom->gameObject()->GetComponent<hand_handler>();
        sensitivity = hud->senstvit_slider.Get();
        cross = hud->cross_img.Get();
        aim = rig.autoFire;
    }

    // An animal of a showcase kind ("Deer" and so on) as the level's spawner
    // gets it: a copy of the animal builder's template, standing at at.
    struct Animal {
        // This struct hides HuntFixture's Animal inside these tests; the finisher test has to
        // write HuntFixture::Animal to get the other one.
        GameObject* root;
        night_vission_shader_change* look;
        // The renderer whose material the look component swaps, so a test can read the outline or
        // the animal's own skin from it.
        Renderer* skin;
        // Taken once when the animal is made; it does not follow an animal moved later.
        glm::vec3 body;  // the middle of its body, where a shot aims
    };
    // The kind's place in showcaseAnimals also picks its species, so the two lists must run in the
    // same order. An unknown kind gives k equal to the list's size: EXPECT_LT records the failure
    // but does not return (ASSERT needs a void function), and at() throws if species has no such
    // entry.
    Animal MakeAnimal(const std::string& kind, glm::vec3 at, GameObject* parent = nullptr) {
        const auto& kinds = content.showcaseAnimals;
        const size_t k = std::find(kinds.begin(), kinds.end(), kind) - kinds.begin();
        EXPECT_LT(k, kinds.size()) << kind;
        GameObject* root = GameObject::Instantiate(
            *AnimalBodies::Template(kind, kind, content.species.at(k), playerMain,
                                    AnimalBodies::Behaviour::Stand),
            parent);
        // Placed before the body's position is read below, so that body is where the animal stands
        // and not where the template stood.
        root->transform.SetPosition(at);
        auto* look = root->GetComponent<night_vission_shader_change>();
        return {root, look, look->object_to_change.Get(),
                root->FindChild("Body")->transform.Position()};
    }
    // Wide and high enough to cut across an aim, and thin along z. It has a collider but no health
    // or look component, so to the aim it is plain scenery.
    GameObject* Wall(glm::vec3 at) {
        GameObject* wall = GameObject::Create("wall");
        wall->transform.SetPosition(at);
        wall->AddComponent<BoxCollider>()->size = {4, 4, 1};
        return wall;
    }
    // The finisher's target is read from the bullet's template, so it can be checked without a
    // shot being fired.
    movingObj* Flight() const { return bulletTemplate->GetComponent<movingObj>(); }
    // Presses the button by its object's name under the HUD's root, so the scene's wiring from
    // button to handler is tested too.
    void Click(const std::string& button) {
        hud->hud_->FindChild(button)->GetComponent<Button>()->Click();
    }
};

TEST_F(Hud, EverySceneStartSetsUpTheSceneAndResetsTheSensitivity) {
    PrefsStore::Current().Set(Keys::slider_value, 7.5f);  // the player's last choice
    ModeSelection* selection = GameObject::Create("ModeSelection")->AddComponent<ModeSelection>();
    selection->index_envirnment = 1;
    gun_new_selection::counter = 2;
    GameManager::Instance().CurrentLevel = 3;
    // Starts from stopped time, so the later check for 1 proves that the scene's start sets it.
    Time::timeScale = 0;
    Build();

    // The level flow's lines come first: it is the scene's first object.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"mode0", "free mode0", "3", "slider2", "3", "show banner",
                                        "Analytics: level_start_3deer_snow"}));
    // The stored 7.5 is gone: the store, the slider and the gun each hold the sensitivity and must
    // agree on 2.
    EXPECT_EQ(PrefsStore::Current().Get(Keys::slider_value), 2.0f);
    EXPECT_EQ(sensitivity->value(), 2.0f);
    EXPECT_EQ(gun->MouseSensitive, 2.0f);
    EXPECT_EQ(Gameplay_Manager::instance.get(), hud);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(hud->envirment_->GetChild(0)->activeSelf());
    EXPECT_TRUE(hud->envirment_->GetChild(1)->activeSelf());
    // Counter 2 gives "gun_2", on the gun and on its first child alike.
    EXPECT_EQ(hud->my_gun->GetComponent<Renderer>()->material, "gun_2");
    EXPECT_EQ(hud->my_gun->GetChild(0)->GetComponent<Renderer>()->material, "gun_2");

    // The player moves the slider; the next start puts it back.
    sensitivity->SetValue(4);
    EXPECT_EQ(gun->MouseSensitive, 4.0f);
    EXPECT_EQ(PrefsStore::Current().Get(Keys::slider_value), 4.0f);
    // Switching the HUD's object off and on runs its start-up reset again without building a new
    // scene; the 4 chosen above falls back to 2.
    hud->gameObject()->SetActive(false);
    hud->gameObject()->SetActive(true);
    EXPECT_EQ(PrefsStore::Current().Get(Keys::slider_value), 2.0f);
    EXPECT_EQ(sensitivity->value(), 2.0f);
    EXPECT_EQ(gun->MouseSensitive, 2.0f);
}

TEST_F(Hud, ASelectionOutsideTheSceneDataWarnsAndChangesNothing) {
    ModeSelection* selection = GameObject::Create("ModeSelection")->AddComponent<ModeSelection>();
    selection->index_envirnment = 4;
    gun_new_selection::counter = 6;  // the shop has six guns: 0 to 5
    Build();
    // Still empty: with no material for gun 6, neither part of the gun is given one.
    EXPECT_EQ(hud->my_gun->GetComponent<Renderer>()->material, "");
    EXPECT_EQ(hud->my_gun->GetChild(0)->GetComponent<Renderer>()->material, "");
    EXPECT_EQ(Debug::Warnings().size(), 2u);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(gun->MouseSensitive, 2.0f);  // the rest of the set-up still runs
}

TEST_F(Hud, TheZoomSliderPicksTheLevelAndSwapsCrosshairForScope) {
    Build();
    // The level is the whole part of the slider's value, and any value above 0 counts as zoomed.
    // So 2.7 gives level 2, while 0.5 and 0 both give level 0 and differ in zooming alone.
    struct Case {
        float value;
        int level;
        bool zooming, crossShown, handShown;
    } cases[] = {
        {2.7f, 2, true, false, false}, {0.0f, 0, false, true, true},
        {0.5f, 0, true, false, false},  // zoomed in at the first level
        {3.5f, 2, true, false, false},  // the slider stops at the rifle's last level
        {0.0f, 0, false, true, true},
    };
    // A running count: the loop raises it by one per row, so a change of the slider must click
    // exactly once.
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
    EXPECT_TRUE(Debug::Warnings().empty());

    // A gun with fewer zoom levels than the slider reaches: its last one, and a warning.
    gun->ZoomFOVLists.resize(2);
    // Two levels are left, so the highest index is 1: 2.7 asks for level 2 and gets 1.
    zoom->SetValue(2.7f);
    EXPECT_EQ(gun->IndexZoom, 1);
    EXPECT_TRUE(gun->Zooming);
    EXPECT_EQ(Debug::Warnings().size(), 1u);
}

TEST_F(Hud, NightVisionAlternatesAndSkipsAbsentAnimals) {
    Build();
    Animal deer = MakeAnimal("Deer", {0, 0, 50});
    Animal stag = MakeAnimal("Stag", {5, 0, 50});
    GameObject* stone = GameObject::Create("stone");  // listed, but without the look component
    auto* scenery = GameObject::Create("Level_2")->AddComponent<level_parent_manager>();
    scenery->this_level_animals = {deer.root, stag.root, stone};
    // Destroyed after it was listed, so the level's list still has an entry for it when the button
    // is pressed.
    GameObject::Destroy(stag.root);
    Step();
    // Drops the lines of the build and the set-up, so the exact lists below hold the button's
    // output alone.
    Debug::ClearCaptured();

    hud->for_night_button();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1", "3132", "3132"}));
    EXPECT_TRUE(hud->night_pressed);
    EXPECT_FALSE(hud->gun_cam->activeSelf());

    // Set by hand, so that the second press has a foreign material to replace with the deer's own.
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
    // The third press must print just what the first did: the button is back at the start of its
    // cycle.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1", "3132", "3132"}));
    EXPECT_TRUE(hud->night_pressed);
    EXPECT_FALSE(hud->gun_cam->activeSelf());
}

TEST_F(Hud, TheMusicButtonsSetTheVolumeAndTheSoundButtonsTheMenusChoice) {
    Build();
    struct Case {
        const char* button;
        float volume;
        bool sound;
    } cases[] = {
        {"for_music_off", 0, true},
        {"for_sound_off", 0, false},
        {"for_music_on", 1, false},
        {"for_sound_on", 1, true},
    };
    // The rows depend on their order, since volume and sound carry over. Sound stays false through
    // for_music_on because for_sound_off cleared it, until for_sound_on sets it again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(AudioListener::volume(), c.volume);
        EXPECT_EQ(MainMenu::sound_pressd, c.sound);
    }
}

TEST_F(Hud, TheHudComesBackTwoGameSecondsAfterTheFinishersImpact) {
    Build();
    level->ActivateLevel();
    // With one objective, this deer is the last one needed, which makes the shot a finisher.
    level->Objectives = 1;
    HuntFixture::Animal deer = AddAnimal("Deer1", 0);
    Step();
    AimAt(deer.Part("Head"));
    Fire();
    ASSERT_EQ(Time::timeScale, 0.0f);
    ASSERT_FALSE(cross->gameObject()->activeSelf());
    Text* praise = hud->kill_tag->GetComponent<Text>();
    // Emptied so that the next text to appear marks the impact. The loop below gives up after 600
    // steps, so a bullet that misses fails the test instead of hanging it.
    praise->text.clear();
    for (int i = 0; i < 600 && praise->text.empty(); ++i) Step();
    ASSERT_EQ(praise->text, "You Are A Good Hunter");  // the impact
    ASSERT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(hud->hud_->activeSelf());  // the bullet brought the HUD's root back

    // 1.95 and then 0.1 seconds bracket the two-second wait: nothing may return at 1.95, and
    // everything must be back by 2.05.
    RunFor(1.95);
    EXPECT_FALSE(cross->gameObject()->activeSelf());
    EXPECT_TRUE(hud->kill_tag->activeSelf());
    EXPECT_TRUE(hud->fire_pressed);
    RunFor(0.1);
    EXPECT_TRUE(cross->gameObject()->activeSelf());
    EXPECT_FALSE(hud->kill_tag->activeSelf());
    EXPECT_FALSE(hud->fire_pressed);
    EXPECT_TRUE(hud->autofire_->activeSelf());
}

TEST_F(Hud, KillTagShowsItsTextAndRestartsOnRequest) {
    Build();
    auto* sound = hud->kill_tag->AddComponent<AudioSource>();
    sound->clip = "praise";
    sound->playOnAwake = true;
    // Counted after the source is added, so a play on being added does not matter.
    const int before = Plays("praise");
    hud->ShowKillTag("Head Shot", false);  // already shown: not restarted
    EXPECT_EQ(hud->kill_tag->GetComponent<Text>()->text, "Head Shot");
    EXPECT_EQ(Plays("praise"), before);
    // The restart plays the play-on-awake clip once more, which is how it shows here.
    hud->ShowKillTag("Heart Shot", true);
    EXPECT_EQ(hud->kill_tag->GetComponent<Text>()->text, "Heart Shot");
    EXPECT_EQ(Plays("praise"), before + 1);
    hud->kill_tag->SetActive(false);
    hud->ShowKillTag("You Are A Good Hunter", false);
    EXPECT_TRUE(hud->kill_tag->activeSelf());
}

TEST_F(Hud, LevelFailFailsTheLevelAndHidesThePlayerHalfARealSecondLater) {
    Build();
    Step();
    level->Objectives = 2;
    Debug::ClearCaptured();

    Click("level_fail");  // the HUD's give-up button
    EXPECT_EQ(Count("level fail"), 1);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_EQ(Plays("level_failed"), 1);
    EXPECT_TRUE(failedPanel->activeSelf());
    ASSERT_EQ(Time::timeScale, 0.0f);  // game time stands still from here
    // 0.45 and 0.05 make the half second. A wait in game time would not end while the time scale
    // is 0.
    RunFor(0.45);
    EXPECT_TRUE(hud->player->activeSelf());
    RunFor(0.05);
    EXPECT_FALSE(hud->player->activeSelf());
}

TEST_F(Hud, TheCrosshairIsGreenOnlyOverAnAnimalInTheOpen) {
    Build();
    // The animal's parent, a level, has no health.
    Animal deer = MakeAnimal("Deer", {0, 0, 20}, levelObject);
    Wall({10, 0, 20});
    Animal stag = MakeAnimal("Stag", {-10, 0, 30});
    Wall({-5, 0, 15});  // halfway along the aim at the stag
    // Distances are the player's, from where the rig stands.
    const float toDeer = glm::distance(glm::vec3(0, 0, 20), kEye);
    const float toStag = glm::distance(glm::vec3(-10, 0, 30), kEye);

    // Rows run in order: over scenery and sky the finisher keeps the deer and its distance from
    // the first row. The last row shows that colour and target part ways, as a wall turns the
    // cross white while the stag still becomes the target.
    struct Case {
        const char* what;
        glm::vec3 aimAt;
        glm::vec4 colour;
        GameObject* target;  // the finisher's animal afterwards
        float distance;
    } cases[] = {
        {"deer in the open", deer.body, kGreen, deer.root, toDeer},
        {"scenery", {10, 1.6f, 20}, kWhite, deer.root, toDeer},
        {"the sky", {0, 50, 20}, kWhite, deer.root, toDeer},
        {"stag behind a wall", stag.body, kWhite, stag.root, toStag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AimAt(c.aimAt);
        // Wrong values on purpose, so a frame that leaves the colour or the text alone fails.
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
    Animal first = MakeAnimal("Deer", {0, 0, 20});
    Animal middle = MakeAnimal("Stag", {10, 0, 20});
    Animal last = MakeAnimal("Rhino", {-10, 0, 30});
    Wall({-5, 0, 15});  // hides the rhino from the all-layer ray only

    // The outline needs a clear line to the animal, the bar does not: behind the wall the rhino
    // keeps its skin but shows its bar. Later rows also prove that the animal aimed at before gets
    // its skin back and loses its bar.
    struct Case {
        const char* what;
        glm::vec3 aimAt;
        const char *first, *middle, *last;  // materials
        bool firstBar, middleBar, lastBar;
    } cases[] = {
        {"first animal", first.body, "outline", "stag_skin", "rhino_skin", true, false, false},
        {"middle animal", middle.body, "deer_skin", "outline", "rhino_skin", false, true, false},
        {"nothing", {0, 50, 20}, "deer_skin", "stag_skin", "rhino_skin", false, false, false},
        {"behind a wall", last.body, "deer_skin", "stag_skin", "rhino_skin", false, false, true},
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
    AimAt(first.body);
    Step();
    ASSERT_EQ(first.skin->material, "outline");
    // No frame runs between this and the check, so switching the component off must itself restore
    // the material.
    first.look->SetEnabled(false);
    EXPECT_EQ(first.skin->material, "deer_skin");
}

}  // namespace
