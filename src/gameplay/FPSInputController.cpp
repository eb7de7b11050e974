#include "gameplay/FPSInputController.h"

#include "gameplay/Gameplay_Manager.h"
#include "gameplay/HuntEnvironment.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/services/Screen.h"

namespace {

// Accepts null, so callers can pass a missing crosshair or child without a test of their own.
void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void FPSInputController::Awake() {
    gunHanddle = gameObject()->GetComponent<GunHanddle>();
    FPSmotor = gameObject()->GetComponent<FPSMotor>();
}

void FPSInputController::Start() {
    Application::targetFrameRate = 60;
    // The menu screens set the lock state to None, so play has to lock the cursor again.
    Cursor::lockState = CursorLockMode::Locked;
}

void FPSInputController::References(RefVisitor& v) {
    v(gunHanddle);
    v(FPSmotor);
}

void FPSInputController::Update() {
    FPSMotor* motor = FPSmotor.Get();
    GunHanddle* guns = gunHanddle.Get();
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);

    // Look.
    const float x = Input::GetAxis("Mouse X");
    const float y = Input::GetAxis("Mouse Y");
    glm::vec2 look{x, y};
    if (need_slider) {
        const float t = static_cast<float>(Time::deltaTime()) * slider_value;
        if (x != 0) mousex = x + (1 - x) * t;
        if (y != 0) mousey = y + (1 - y) * t;
        if (x == 0 && y == 0) {
            mousex *= 1 - t;
            mousey *= 1 - t;
        }
        look = {mousex, mousey};
    }
    if (motor) motor->aimDirection = look;

    // Walk, and footsteps only going forward or to the right.
    const float h = Input::GetAxis("Horizontal");
    const float v = Input::GetAxis("Vertical");
    if (motor) motor->Move({h, 0, v});
    if (hud && hud->foot_step_sound) {
        GameObject* steps = hud->foot_step_sound.Get();
        if (h > 0 || v > 0) {
            Show(steps->GetChild(HuntEnvironment::IsSnow() ? 1 : 0), true);
        } else {
            Show(steps->GetChild(0), false);
            Show(steps->GetChild(1), false);
        }
    }

    // Jump, boost and breath.
    const bool shift = Input::GetKey(KeyCode::LeftShift);
    if (motor) {
        motor->jumpInput = Input::GetButton("Jump");
        if (shift) motor->boostMults = 1.7f;
        motor->breathTarget = shift ? 0.0f : 1.0f;
    }

    // Fire while held; the gun's fire interval paces the shots.
    if (Input::GetButton("Fire1")) {
        if (guns) guns->Shoot();
        if (hud && hud->scope) hud->scope->SetActive(false);
    }

    if (Input::GetButtonDown("Fire2")) {
        if (guns) guns->Zoom();
        if (hud) {
            if (hud->zoom_sound) {
                hud->zoom_sound->SetActive(false);
                hud->zoom_sound->SetActive(true);
            }
            // The crosshair follows what the toggle did: hidden while zooming, back
            // (with the slider at 0) once it stepped past the last level. Testing the
            // crosshair itself would see the toggle's own hiding and undo the zoom.
            GameObject* cross = hud->cross_img ? hud->cross_img->gameObject() : nullptr;
            GunBase* gun = guns ? guns->CurrentGun() : nullptr;
            if (gun && gun->Zooming) {
                Show(cross, false);
                hud->FollowZoom();
            } else {
                // Past the last level: the slider goes back to 0 with its actions,
                // which end the zoom as sliding it down would.
                if (hud->slider_) hud->slider_->SetValue(0);
                Show(cross, true);
            }
        }
    }

    if (guns) {
        const float scroll = Input::GetAxis("Mouse ScrollWheel");
        if (scroll < 0) guns->ZoomAdjust(-1);
        if (scroll > 0) guns->ZoomAdjust(1);
        if (scroll != 0 && hud) hud->FollowZoom();

        if (Input::GetKeyDown(KeyCode::R)) guns->Reload();
        if (Input::GetKeyDown(KeyCode::Q)) guns->SwitchGun();
        if (Input::GetKeyDown(KeyCode::Z)) guns->OffsetAdjust({0, -1});
        if (Input::GetKeyDown(KeyCode::X)) guns->OffsetAdjust({0, 1});
        if (Input::GetKeyDown(KeyCode::C)) guns->OffsetAdjust({-1, 0});
        if (Input::GetKeyDown(KeyCode::V)) guns->OffsetAdjust({1, 0});
    }
}
