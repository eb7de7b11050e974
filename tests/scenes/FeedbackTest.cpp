// What the hunt tells the player, through the built gameplay scene: a mark at
// the crosshair for a hit and another for a kill, the rounds left, the health
// with the side a bite came from, why a level was lost, the result's captions
// clear of its banner, and the level's dialogs taking every press.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ShowAds.h"
#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/Gun.h"
#include "gameplay/GunHanddle.h"
#include "gameplay/HitMarker.h"
#include "gameplay/LevelManager.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/sdk/MobileAdsTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPointer.h"
#include "platform/window/AdScreen.h"
#include "state/Preferences.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kDeer = 0, kDino = 1, kSafari = 2, kJungle = 0;
constexpr const char* kStartFree =
    "frames 1\nclick HideInstruction_1\nclick skip_taturial\nwait 1\nclick start_game\n";

bool Overlap(const Widget::Rect& a, const Widget::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const Widget::Rect& in, const Widget::Rect& outer) {
    return in.x >= outer.x && in.y >= outer.y && in.x + in.w <= outer.x + outer.w &&
           in.y + in.h <= outer.y + outer.h;
}

bool Under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

class Feedback : public SceneFixture {
  protected:
    void Start(int mode, int environment, int level) {
        Play(mode, environment, level);
        ASSERT_EQ(Run(kStartLevel), "");
    }
    // Under the canvas, shown or not.
    static GameObject* Ui(const std::string& path) {
        GameObject* found = GameObject::Find("Canvas")->FindChild(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    static std::string TextOf(const std::string& path) {
        GameObject* o = Ui(path);
        return o ? o->GetComponent<Text>()->text : "";
    }
    static Image& Marker() { return *GameObject::FindObjectOfType<HitMarker>()->marker; }
    static int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& e : AudioLog::Entries())
            if (e.clip == clip && e.kind == AudioLog::Entry::Play) ++n;
        return n;
    }
    static DamageManager& PlayerHealth() {
        return *LevelManager::Instance()->PlayerMain->root()->GetComponent<DamageManager>();
    }
    // A press and a release at a layout point, as the window hands them on.
    std::string Tap(float x, float y) {
        std::ostringstream tap;
        tap << "screen 1280 720\ndown 0 " << x << " " << y << "\nstep 0.016667\nup 0 " << x << " "
            << y << "\nstep 0.016667\n";
        return Run(tap.str());
    }
    std::string TapButton(const std::string& path) {
        const Widget::Rect r = Ui(path)->GetComponent<Button>()->rect;
        return Tap(r.x + r.w / 2, r.y + r.h / 2);
    }
};

TEST_F(Feedback, EveryHitOfAnAnimalIsMarkedAndAKillHasItsOwnLongerMarkAndCue) {
    Start(kDino, kJungle, 1);
    // A tougher first raptor: three shots, two hits and a kill.
    GameObject::Find("Raptor_1")->GetComponent<DamageManager>()->hp = 250;
    AudioLog::Clear();

    ASSERT_EQ(Run("aim Ground\nframes 1\npress Fire1\n"), "");
    EXPECT_EQ(GameObject::FindObjectOfType<HitMarker>()->Showing(), HitMarker::Kind::None);
    EXPECT_FALSE(Marker().gameObject()->activeInHierarchy()) << "a miss marks nothing";

    for (int hit = 1; hit <= 2; ++hit) {
        SCOPED_TRACE(hit);
        ASSERT_EQ(Run("wait 1.9\naim Raptor_1/Head\nframes 1\npress Fire1\n"), "");
        EXPECT_TRUE(Marker().gameObject()->activeInHierarchy());
        EXPECT_EQ(Marker().sprite, "frame");
        ASSERT_EQ(Run("wait 0.5\n"), "");
        EXPECT_FALSE(Marker().gameObject()->activeInHierarchy()) << "faded out";
    }
    EXPECT_EQ(Plays("kill_cue"), 0);

    ASSERT_EQ(Run("wait 1.4\naim Raptor_1/Head\nframes 1\npress Fire1\n"), "");
    EXPECT_EQ(Marker().sprite, "highlight");
    EXPECT_GT(Marker().color.x, 0.9f);
    EXPECT_LT(Marker().color.y, 0.5f);
    EXPECT_EQ(Plays("kill_cue"), 1);
    ASSERT_EQ(Run("wait 0.7\n"), "");
    EXPECT_TRUE(Marker().gameObject()->activeInHierarchy()) << "a kill's mark stays longer";
    EXPECT_LT(Marker().color.w, 1.0f) << "and fades";
    ASSERT_EQ(Run("wait 0.5\n"), "");
    EXPECT_FALSE(Marker().gameObject()->activeInHierarchy());

    // The last raptor falls to the slow-motion bullet, seconds after the shot:
    // its kill still plays the cue.
    ASSERT_EQ(Run("wait 1\naim Raptor_2/Head\nframes 1\npress Fire1\nwait 8\n"), "");
    EXPECT_EQ(LevelManager::Instance()->Objectives, 0);
    EXPECT_EQ(Plays("kill_cue"), 2);
}

TEST_F(Feedback, TheAmmunitionFollowsShotsReloadsAndGunSwitches) {
    Start(kDino, kJungle, 1);
    EXPECT_EQ(TextOf("Hud/ammo_text"), "6 / unlimited");  // five in the magazine, one chambered
    ASSERT_EQ(Run("aim Ground\nframes 1\npress Fire1\n"), "");
    EXPECT_EQ(TextOf("Hud/ammo_text"), "5 / unlimited");
    ASSERT_EQ(Run("wait 1\n"), "");
    EXPECT_EQ(TextOf("Hud/ammo_text"), "5 / unlimited") << "the bolt only moves one round";
    ASSERT_EQ(Run("press R\nframes 1\n"), "");
    EXPECT_EQ(TextOf("Hud/ammo_text"), "0 / unlimited");
    ASSERT_EQ(Run("wait 2.1\n"), "");
    EXPECT_EQ(TextOf("Hud/ammo_text"), "6 / unlimited");

    // A second gun with a pack of its own.
    GunHanddle* guns = LevelManager::Instance()->PlayerMain->GetComponent<GunHanddle>();
    auto* spare = GameObject::Create("spare_gun", guns->CurrentGun()->gameObject()->parent())
                      ->AddComponent<Gun>();
    spare->Clip = 2;
    spare->AmmoIn = 1;
    spare->AmmoPack = 7;
    guns->Guns.emplace_back(spare);
    ASSERT_EQ(Run("press Q\nframes 1\n"), "");
    EXPECT_EQ(TextOf("Hud/ammo_text"), "3 / 7");
    ASSERT_EQ(Run("press Q\nframes 1\n"), "");
    EXPECT_EQ(TextOf("Hud/ammo_text"), "6 / unlimited");
}

// Free hunting's bullets are what runs out: a shot is possible down to 0 left.
TEST_F(Feedback, FreeHuntingShowsWhatItsBulletsStillAllow) {
    PlayFree(0);
    ASSERT_EQ(Run(kStartFree), "");
    LevelManager::Instance()->bullets_remaining = 10;
    ASSERT_EQ(Run("frames 1\n"), "");
    EXPECT_EQ(TextOf("Hud/ammo_text"), "6 / 5");
    ASSERT_EQ(Run("aim Ground\nframes 1\npress Fire1\n"), "");
    EXPECT_EQ(TextOf("Hud/ammo_text"), "5 / 5");
    LevelManager::Instance()->bullets_remaining = 2;
    ASSERT_EQ(Run("frames 1\n"), "");
    EXPECT_EQ(TextOf("Hud/ammo_text"), "3 / 0");
}

TEST_F(Feedback, ABiteLowersTheHealthBarAndFlashesTheSideItCameFrom) {
    struct Case {
        const char* where;
        float ahead, right;  // where the raptor stands, seen from the player's view
        const char* flash;
    } cases[] = {
        {"in front", 1, 0, "bite_front"},       {"behind", -1, 0, "bite_behind"},
        {"left", 0, -1, "bite_left"},           {"right", 0, 1, "bite_right"},
        {"front right", 1, 0.6f, "bite_front"}, {"behind left", -1, -0.6f, "bite_behind"},
    };
    const char* const flashes[] = {"bite_front", "bite_behind", "bite_left", "bite_right"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Restart();
        Start(kDino, kJungle, 1);
        GameObject::Find("Raptor_2")->SetActive(false);  // one biter
        ASSERT_FLOAT_EQ(Ui("Hud/health_bar")->GetComponent<Image>()->fillAmount, 1.0f);
        const Transform& eye = Gameplay_Manager::instance->gun_cam->transform;
        glm::vec3 flatAhead = eye.Forward(), flatRight = eye.Right();
        flatAhead.y = flatRight.y = 0;
        glm::vec3 at = eye.Position() + 3.0f * (c.ahead * glm::normalize(flatAhead) +
                                                c.right * glm::normalize(flatRight));
        at.y = 0;
        GameObject* raptor = GameObject::Find("Raptor_1");
        raptor->GetComponent<NavMeshAgent>()->Warp(at);
        raptor->transform.SetPosition(at);

        for (int frame = 0; frame < 180 && PlayerHealth().hp == 100; ++frame) Step();
        ASSERT_EQ(PlayerHealth().hp, 70);
        EXPECT_FLOAT_EQ(Ui("Hud/health_bar")->GetComponent<Image>()->fillAmount, 0.7f);
        for (const char* flash : flashes)
            EXPECT_EQ(Ui(std::string("Hud/bite_flash/") + flash)->activeInHierarchy(),
                      std::string(flash) == c.flash)
                << flash;
        ASSERT_EQ(Run("wait 1.3\n"), "");
        EXPECT_FALSE(Ui(std::string("Hud/bite_flash/") + c.flash)->activeInHierarchy())
            << "faded out";
    }
}

// In safari the bites take the jeep's health, which the bar then shows.
TEST_F(Feedback, InSafariTheBarIsTheJeepsHealth) {
    Start(kSafari, kJungle, 1);
    DamageManager& jeep = *Gameplay_Manager::instance->jeep->GetComponent<DamageManager>();
    ASSERT_EQ(&PlayerHealth(), &jeep);
    jeep.Wound(40);
    ASSERT_EQ(Run("frames 1\n"), "");
    EXPECT_FLOAT_EQ(Ui("Hud/health_bar")->GetComponent<Image>()->fillAmount, 0.6f);
    EXPECT_FALSE(Ui("Hud/bite_flash/bite_front")->activeInHierarchy()) << "no animal bit";
}

TEST_F(Feedback, TheFailedPanelSaysWhyTheLevelWasLost) {
    const auto killed = [this] {
        PlayerHealth().Wound(100);
        ASSERT_EQ(Run("frames 2\n"), "");
    };
    struct Case {
        const char* why;
        int mode, level;
        std::function<void()> lose;
        const char* says;
    } cases[] = {
        {"time up", kDino, 2,
         [this] {
             LevelManager::Instance()->LevelTime = 3;
             ASSERT_EQ(Run("wait 4\n"), "");
         },
         "Time is up"},
        {"killed", kDino, 1, killed, "You were killed"},
        {"killed on the jeep", kSafari, 1, killed, "You were killed"},
        {"gave up by the button", kDino, 1,
         [this] { ASSERT_EQ(Run("click level_fail\nframes 1\n"), ""); }, "You gave up"},
        {"gave up from the pause", kDeer, 1,
         [this] { ASSERT_EQ(Run("click PauseGame\nclick level_fail_1\nframes 1\n"), ""); },
         "You gave up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Restart();
        Start(c.mode, kJungle, c.level);
        ASSERT_FALSE(Shown("LevelFailed"));
        c.lose();
        ASSERT_TRUE(Shown("LevelFailed"));
        EXPECT_EQ(TextOf("LevelFailed/fail_reason"), c.says);
        EXPECT_TRUE(Ui("LevelFailed/fail_reason")->activeInHierarchy());
    }
}

// Every value of the complete panel has its caption beside it, and the
// result's medium banner covers none of the panel's texts and buttons, nor
// those of the unlock alert shown over it.
TEST_F(Feedback, TheCompletePanelCaptionsItsValuesClearOfItsBanner) {
    Start(kDino, kJungle, 1);
    ASSERT_EQ(Run("click TestObjectiveCompleteBtnClick\nclick TestObjectiveCompleteBtnClick\n"
                  "wait 6\n"),
              "");
    ASSERT_TRUE(Shown("LevelComplete"));
    GameObject* panel = Ui("LevelComplete");
    const Widget::Rect card = panel->GetChild(0)->GetComponent<Image>()->rect;
    std::vector<const Text*> values;
    for (const char* name : {"weight", "coins", "kill", "time", "total_coinss"}) {
        SCOPED_TRACE(name);
        const Text* value = Ui(std::string("LevelComplete/") + name)->GetComponent<Text>();
        const Text* caption =
            Ui(std::string("LevelComplete/") + name + "_caption")->GetComponent<Text>();
        EXPECT_FALSE(value->text.empty());
        EXPECT_FALSE(caption->text.empty());
        EXPECT_TRUE(caption->gameObject()->activeInHierarchy());
        EXPECT_TRUE(Inside(value->rect, card));
        EXPECT_TRUE(Inside(caption->rect, card));
        // Beside it: on its row, to its left.
        EXPECT_EQ(caption->rect.y, value->rect.y);
        EXPECT_LE(caption->rect.x + caption->rect.w, value->rect.x);
        values.push_back(value);
    }
    for (const Text* a : values)
        for (const char* name : {"weight", "coins", "kill", "time", "total_coinss"})
            EXPECT_FALSE(Overlap(
                Ui(std::string("LevelComplete/") + name + "_caption")->GetComponent<Text>()->rect,
                a->rect))
                << name << " caption over " << a->gameObject()->name;

    const ShowAds* ads = Ui("LevelComplete/banner_object")->GetComponent<ShowAds>();
    ASSERT_TRUE(ads->banner);
    ASSERT_NE(ads->sceneIndex, 0);  // the medium banner
    const auto r = AdScreen::BannerRect(AdSize::MediumRectangle(), ads->banner_pos);
    const Widget::Rect banner{r.x, r.y, r.w, r.h};
    for (const char* dialog : {"LevelComplete", "level_unlock_alert_panel"}) {
        GameObject* root = Ui(dialog);
        for (const Text* t : root->GetComponentsInChildren<Text>(true))
            EXPECT_FALSE(Overlap(t->rect, banner)) << t->gameObject()->Path();
        for (const Button* b : root->GetComponentsInChildren<Button>(true))
            EXPECT_FALSE(Overlap(b->rect, banner)) << b->gameObject()->Path();
        EXPECT_FALSE(Overlap(root->GetChild(0)->GetComponent<Image>()->rect, banner)) << dialog;
    }
}

// While a dialog of the level shows, a press anywhere lands on it: no HUD
// button behind it reacts and no press becomes a shot (a shot would set game
// time going again behind a result panel).
TEST_F(Feedback, TheLevelsDialogsTakeEveryPress) {
    struct Case {
        const char* dialog;
        const char* open;  // script lines from the running level
    } cases[] = {
        {"pause_panel", "click PauseGame\n"},
        {"LevelFailed", "click level_fail\nframes 2\n"},
        {"LevelComplete",
         "click TestObjectiveCompleteBtnClick\nclick TestObjectiveCompleteBtnClick\nwait 6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        Restart();
        Start(kDino, kJungle, 1);
        ASSERT_EQ(Run(c.open), "");
        ASSERT_TRUE(Shown(c.dialog));
        ASSERT_EQ(Time::timeScale, 0.0f);
        GameObject* dialog = Ui(c.dialog);
        const int shots = Gameplay_Manager::instance->gun->GetComponent<Gun>()->ShotCount;
        const int night = Gameplay_Manager::instance->last_pressed;
        // The HUD's own buttons, then the open view where a press was a shot.
        for (const char* behind : {"Hud/for_night_button", "Hud/PauseGame", "Hud/level_fail"}) {
            const Widget::Rect r = Ui(behind)->GetComponent<Button>()->rect;
            Widget* top = UiPointer::TopmostAt({r.x + r.w / 2, r.y + r.h / 2});
            ASSERT_NE(top, nullptr) << behind;
            EXPECT_TRUE(Under(top->gameObject(), dialog)) << behind << " takes the press";
            ASSERT_EQ(TapButton(behind), "");
        }
        for (glm::vec2 at : {glm::vec2{640, 80}, glm::vec2{640, 690}, glm::vec2{100, 600}})
            ASSERT_EQ(Tap(at.x, at.y), "");
        EXPECT_TRUE(Shown(c.dialog));
        EXPECT_EQ(Time::timeScale, 0.0f);
        EXPECT_EQ(Gameplay_Manager::instance->gun->GetComponent<Gun>()->ShotCount, shots);
        EXPECT_EQ(Gameplay_Manager::instance->last_pressed, night);
    }
}

// The dialogs shown over another panel close by a button of their own, which
// a tap reaches, back to the panel under them.
TEST_F(Feedback, TheDialogsOverAPanelCloseByTheirOwnButton) {
    // Not enough coins for free hunting's refill, over the reload panel.
    PlayFree(0);
    ASSERT_EQ(Run(kStartFree), "");
    LevelManager::Instance()->bullets_remaining = -1;
    ASSERT_EQ(Run("frames 1\n"), "");
    ASSERT_TRUE(Shown("reload_panel"));
    ASSERT_EQ(TapButton("reload_panel/deduction_from_coins"), "");
    ASSERT_TRUE(Shown("not_enough_coins_panel"));
    ASSERT_EQ(TapButton("reload_panel/MainMenu_3"), "");  // under the dialog's backdrop
    EXPECT_FALSE(Shown("loading_home"));
    ASSERT_EQ(TapButton("not_enough_coins_panel/not_enough_coins_close"), "");
    EXPECT_FALSE(Shown("not_enough_coins_panel"));
    EXPECT_TRUE(Shown("reload_panel"));

    // The unlock alert over the complete panel: "Later" leaves the panel.
    Restart();
    Preferences::Instance().Level_new(11);
    Start(kDino, kJungle, 11);
    const int kills = LevelManager::Instance()->Objectives;
    for (int k = 0; k < kills; ++k) ASSERT_EQ(Run("click TestObjectiveCompleteBtnClick\n"), "");
    ASSERT_EQ(Run("wait 6\n"), "");
    ASSERT_TRUE(Shown("level_unlock_alert_panel"));
    ASSERT_EQ(TapButton("LevelComplete/NextLevel"), "");  // under the alert
    EXPECT_FALSE(Shown("loading"));
    ASSERT_EQ(TapButton("level_unlock_alert_panel/play_current_level"), "");
    EXPECT_FALSE(Shown("level_unlock_alert_panel"));
    EXPECT_TRUE(Shown("LevelComplete"));
}

}  // namespace
