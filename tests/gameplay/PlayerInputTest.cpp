/*
 * Drives the player's input component frame by frame through simulated keys, buttons and axes, and
 * checks what reaches the motor, the guns and the HUD. Build makes the player with two counting
 * guns and, unless told otherwise, a HUD; a test then sets an input, steps the world and reads the
 * result. Input stays set until it is cleared, so a held key is a value left on across steps, and
 * a press is one step between setting and clearing. The zoom slider is wired back to the HUD, so
 * changing its value can run for_zoom as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/FPSInputController.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/GunHanddle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/FPSMotor.h"
#include "platform/kits/GunBase.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/services/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "state/ModeSelection.h"
#include "support/WorldFixture.h"

namespace {

// Counts what the gun handler hands on, instead of firing.
class CountingGun : public GunBase {
  public:
    int shots = 0, zooms = 0, reloads = 0;
    std::vector<int> zoomSteps;
    void Shoot() override { ++shots; }
    void Zoom() override { ++zooms; }
    void ZoomToggle() override {  // counted, then the kit's stepping through the levels
        ++zooms;
        GunBase::ZoomToggle();
    }
    void ZoomDelta(int step) override { zoomSteps.push_back(step); }
    void Reload() override { ++reloads; }
};

// Counts how often its object is shown.
class Shown : public Component {
  public:
    int times = 0;
    // Also counts the activation at creation, which is why the zoom test compares with an earlier
    // count.
    void OnEnable() override { ++times; }
};

class PlayerInput : public WorldFixture {
  protected:
    GameObject* player = nullptr;
    FPSMotor* motor = nullptr;
    GunHanddle* handler = nullptr;
    FPSInputController* input = nullptr;
    CountingGun* rifle = nullptr;
    CountingGun* shotgun = nullptr;
    Gameplay_Manager* hud = nullptr;
    GameObject* steps[2] = {nullptr, nullptr};  // jungle, snow

    // Makes the player and, with withHud, the HUD. Without it hud and steps stay null, so Cross()
    // must not be called. With start false no frame is run, which leaves the first run to the
    // test.
    void Build(bool withHud = true, bool start = true) {
        world().BeginBuild();
        player = GameObject::Create("PlayerMain");
        motor = player->AddComponent<FPSMotor>();
        handler = player->AddComponent<GunHanddle>();
        input = player->AddComponent<FPSInputController>();
        rifle = GameObject::Create("rifle", player)->AddComponent<CountingGun>();
        shotgun = GameObject::Create("shotgun", player)->AddComponent<CountingGun>();
        // Order matters: the handler starts with index 0, the rifle, and Q moves on to the shotgun
        // at index 1.
        handler->Guns = {rifle, shotgun};

        if (withHud) {
            hud = GameObject::Create("Gameplay_Manager")->AddComponent<Gameplay_Manager>();
            hud->new_texture = {"gun_0"};
            GameObject* sounds = GameObject::Create("foot_step_sound");
            steps[0] = GameObject::Create("footsteps_jungle", sounds);
            steps[1] = GameObject::Create("footsteps_snow", sounds);
            hud->foot_step_sound = sounds;
            hud->scope = GameObject::Create("scope");
            hud->zoom_sound = GameObject::Create("zoom_sound");
            hud->zoom_sound->AddComponent<Shown>();
            hud->cross_img = GameObject::Create("cross_img")->AddComponent<Image>();
            auto* zoom = GameObject::Create("slider_")->AddComponent<Slider>();
            zoom->maxValue = 4;
            hud->slider_ = zoom;
            // The listener keeps a Ref instead of a plain pointer, so it can tell when the HUD has
            // been destroyed and do nothing.
            Ref<Gameplay_Manager> ref = hud;
            zoom->AddListener([ref](float) {
                if (ref) ref->for_zoom();
            });
        }
        world().EndBuild();
        if (start) Step();  // Start
    }

    // Holds the key for exactly one frame. The release is set without a step of its own, so it is
    // seen in the next frame a test runs.
    static void Press(KeyCode key) {
        Input::SetKey(key, true);
        World::Get().Step();
        Input::SetKey(key, false);
    }
    static void PressButton(const char* name) {
        Input::SetButton(name, true);
        World::Get().Step();
        Input::SetButton(name, false);
    }
    GameObject* Cross() const { return hud->cross_img->gameObject(); }
};

TEST_F(PlayerInput, ItsFirstRunAsksFor60FpsAndLocksTheCursor) {
    Build(true, false);  // created, not yet run
    EXPECT_EQ(Application::targetFrameRate, -1);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    Step();
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
}

TEST_F(PlayerInput, LookInputIsRawOrSmoothedAndOvershootsWithALargeRate) {
    Build();
    const float dt = static_cast<float>(world().fixedStep);
    struct Case {
        bool smooth;
        float rate;
    } cases[] = {{false, 5}, {true, 5}, {true, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.smooth << " " << c.rate);
        input->need_slider = c.smooth;
        input->slider_value = c.rate;
        // Smoothing works on the stored value, so what the last case left behind must not leak
        // into this one.
        input->mousex = input->mousey = 0;
        const float t = dt * c.rate;
        // The smoothed look starts from the axis value and moves the fraction t of the way to 1 on
        // both axes, even when the axis is negative. At rate 120 t is 2: 0.5 becomes 1.5 and -0.2
        // becomes 2.2, both beyond 1.
        glm::vec2 expected =
            c.smooth ? glm::vec2(0.5f + 0.5f * t, -0.2f + 1.2f * t) : glm::vec2(0.5f, -0.2f);
        Input::SetAxis("Mouse X", 0.5f);
        Input::SetAxis("Mouse Y", -0.2f);
        Step();
        EXPECT_NEAR(motor->aimDirection.x, expected.x, 1e-5f);
        EXPECT_NEAR(motor->aimDirection.y, expected.y, 1e-5f);

        // Released: raw input stops at once, smoothed input decays by (1 - t) a frame.
        Input::SetAxis("Mouse X", 0);
        Input::SetAxis("Mouse Y", 0);
        // The smoothed value moves the fraction t towards 0 each frame. At rate 120 that turns 1.5
        // into -1.5, 1.5 and -1.5 over the three frames.
        for (int frame = 0; frame < 3; ++frame) {
            Step();
            expected = c.smooth ? expected * (1 - t) : glm::vec2(0);
            EXPECT_NEAR(motor->aimDirection.x, expected.x, 1e-5f);
            EXPECT_NEAR(motor->aimDirection.y, expected.y, 1e-5f);
        }
    }
    // At rate 120 the factor is -1: the look swings back and forth, as the formula gives.
    EXPECT_NEAR(input->mousex, -1.5f, 1e-4f);
}

TEST_F(PlayerInput, HoldingFire1ShootsEveryFrameAndHidesTheScope) {
    Build();
    Input::SetButton("Fire1", true);
    Step(3);
    EXPECT_EQ(rifle->shots, 3);
    EXPECT_FALSE(hud->scope->activeSelf());
    Input::SetButton("Fire1", false);
    hud->scope->SetActive(true);
    Step(2);
    EXPECT_EQ(rifle->shots, 3);
    EXPECT_TRUE(hud->scope->activeSelf());
}

TEST_F(PlayerInput, Fire2StepsTheZoomOncePerPressAndTheCrosshairFollowsIt) {
    Build();
    auto* sound = hud->zoom_sound->GetComponent<Shown>();
    const int before = sound->times;
    hud->slider_->SetValue(1);  // the press must put it back to 0 when zooming ends

    // The zoom levels run 1, 2 and back to 0, so the third press ends the zoom, shows the
    // crosshair and resets the slider.
    PressButton("Fire2");
    EXPECT_EQ(rifle->zooms, 1);
    EXPECT_EQ(sound->times, before + 1);
    EXPECT_TRUE(rifle->Zooming);
    EXPECT_FALSE(Cross()->activeSelf());
    PressButton("Fire2");
    EXPECT_FALSE(Cross()->activeSelf());
    PressButton("Fire2");  // past the last level: no zoom
    EXPECT_EQ(rifle->zooms, 3);
    EXPECT_FALSE(rifle->Zooming);
    EXPECT_TRUE(Cross()->activeSelf());
    EXPECT_EQ(hud->slider_->value(), 0.0f);

    Input::SetButton("Fire2", true);
    Step(3);  // held down counts once
    Input::SetButton("Fire2", false);
    EXPECT_EQ(rifle->zooms, 4);
}

TEST_F(PlayerInput, FootstepsOnlyGoingForwardOrRight) {
    auto* selection = GameObject::Create("ModeSelection")->AddComponent<ModeSelection>();
    Build();
    struct Case {
        const char* what;
        int environment;
        float h, v;
        bool before[2], after[2];
    } cases[] = {
        {"jungle forward", 0, 0, 1, {false, false}, {true, false}},
        {"jungle right", 0, 1, 0, {false, false}, {true, false}},
        {"snow forward", 1, 0, 1, {false, false}, {false, true}},
        {"snow leaves the jungle sound alone", 1, 0.5f, 0.5f, {true, false}, {true, true}},
        {"backwards", 0, 0, -1, {true, true}, {false, false}},
        {"left", 1, -1, 0, {true, true}, {false, false}},
        {"forward-left", 0, -1, 1, {false, false}, {true, false}},
        {"standing", 0, 0, 0, {true, true}, {false, false}},
    };
    // Either axis above 0 switches on the sound of the current environment and leaves the other as
    // it was; otherwise both go off. Forward-left still counts because the vertical axis is 1,
    // though the horizontal one is -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selection->index_envirnment = c.environment;
        for (int i = 0; i < 2; ++i) steps[i]->SetActive(c.before[i]);
        Input::SetAxis("Horizontal", c.h);
        Input::SetAxis("Vertical", c.v);
        Step();
        EXPECT_EQ(steps[0]->activeSelf(), c.after[0]);
        EXPECT_EQ(steps[1]->activeSelf(), c.after[1]);
        // The axes go to the motor as they are, sideways in x and forward in z, without being
        // normalised: 0.5 and 0.5 stay 0.5.
        EXPECT_EQ(motor->moveInput, glm::vec3(c.h, 0, c.v));
    }
}

TEST_F(PlayerInput, ShiftRunsFasterFromThenOnAndHoldsTheBreathOnlyWhileHeld) {
    Build();
    // Distance walked forward in one second, once the input has reached the motor.
    auto walk = [&] {
        Step();
        const glm::vec3 from = player->transform.Position();
        RunFor(1);
        return glm::distance(player->transform.Position(), from);
    };
    Input::SetAxis("Vertical", 1);
    EXPECT_NEAR(walk(), motor->MoveSpeed, 1e-3f);
    EXPECT_EQ(motor->breath, 1.0f);

    Input::SetKey(KeyCode::LeftShift, true);
    EXPECT_NEAR(walk(), 1.7f * motor->MoveSpeed, 1e-3f);
    EXPECT_EQ(motor->breath, 0.0f);  // held

    Input::SetKey(KeyCode::LeftShift, false);
    EXPECT_NEAR(walk(), 1.7f * motor->MoveSpeed, 1e-3f);  // the boost is never set back
    EXPECT_EQ(motor->breath, 1.0f);

    Input::SetButton("Jump", true);
    Step(2);
    EXPECT_TRUE(motor->jumpInput);
    Input::SetButton("Jump", false);
    Step(2);
    EXPECT_FALSE(motor->jumpInput);
}

TEST_F(PlayerInput, KeysAndWheelReachTheGunHandler) {
    Build();
    struct Case {
        KeyCode key;
        glm::vec2 offset;
    } offsets[] = {
        {KeyCode::Z, {0, -1}}, {KeyCode::X, {0, 1}}, {KeyCode::C, {-1, 0}}, {KeyCode::V, {1, 0}}};
    for (const auto& c : offsets) {
        SCOPED_TRACE(KeyCodeName(c.key));
        // Each key moves the offset by one from where it is, so starting at 0 shows a single key's
        // step.
        rifle->Offset = {0, 0};
        Press(c.key);
        EXPECT_EQ(rifle->Offset, c.offset);
    }

    // The wheel's direction is passed on, not its amount: -0.1 arrives as -1 and 0.1 as 1. The
    // frame at 0 adds no entry.
    Input::SetAxis("Mouse ScrollWheel", -0.1f);
    Step();
    Input::SetAxis("Mouse ScrollWheel", 0.1f);
    Step();
    Input::SetAxis("Mouse ScrollWheel", 0);
    Step();
    EXPECT_EQ(rifle->zoomSteps, (std::vector<int>{-1, 1}));

    Debug::ClearCaptured();
    Press(KeyCode::R);
    EXPECT_EQ(rifle->reloads, 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"reloading"}));

    Press(KeyCode::Q);
    EXPECT_EQ(handler->GunIndex, 1);
    Input::SetButton("Fire1", true);
    Step();
    EXPECT_EQ(shotgun->shots, 1);
    EXPECT_EQ(rifle->shots, 0);
}

TEST_F(PlayerInput, WithoutAHudTheGunStillAnswers) {
    Build(false);
    // Firing, zooming and walking each touch the HUD in the other tests: the scope, the zoom sound
    // and crosshair, and the footsteps. All three run here in one frame with no HUD.
    Input::SetButton("Fire1", true);
    Input::SetButton("Fire2", true);
    Input::SetAxis("Vertical", 1);
    Step();
    EXPECT_EQ(rifle->shots, 1);
    EXPECT_EQ(rifle->zooms, 1);
}

}  // namespace
