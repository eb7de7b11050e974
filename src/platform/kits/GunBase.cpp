/*
 * Drives a gun through gunState: Shoot spends the chambered round and asks for a bolt or reload
 * cycle, and Update carries that cycle on until the gun is ready again. Both cycles share one
 * timer, CycleDue, which restarts when gunState differs from the state it last timed. Ammunition
 * moves from AmmoPack to Clip to AmmoIn. Update also pushes the look sensitivity and the field of
 * view out, so zoom calls only change IndexZoom and Zooming.
 */
#include "platform/kits/GunBase.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace {
constexpr double kTimeEpsilon = 1e-6;  // frame steps do not add up exactly
}

void GunBase::Shoot() {
    if (!Active || gunState != 0) return;
    const double now = Time::time();
    // The test is strict: with FireRate 0.5 and a shot at 10.0, a call at exactly 10.5 is still
    // refused.
    if (!(timefire + FireRate < now)) return;
    if (AmmoIn >= 1) {
        AmmoIn -= 1;
        boltout = false;
        timefire = cooldowntime = static_cast<float>(now);
        PlayShotAnimation();
        if (!SemiAuto) {
            gunState = 1;
        } else if (Clip < 1) {
            gunState = 3;
        } else {
            Clip -= 1;
            AmmoIn = 1;
        }
    }
    // Overrides the bolt cycle set above: with an empty magazine the reload does the chambering
    // instead.
    if (Clip <= 0) gunState = 3;
}

void GunBase::Zoom() {
    Zooming = !Zooming;
}

void GunBase::ZoomDelta(int step) {
    const int last = std::max(0, static_cast<int>(ZoomFOVLists.size()) - 1);
    if (step > 0)
        IndexZoom = std::min(IndexZoom + 1, last);
    else if (step < 0)
        IndexZoom = std::max(IndexZoom - 1, 0);
    // Also pulls in an index set from outside, even for step 0; an empty list gives 0.
    IndexZoom = std::clamp(IndexZoom, 0, last);
}

void GunBase::ZoomToggle() {
    // An empty list makes last -1, so the call ends with zoom off. With three levels, calls
    // starting at 0 give 1, 2, then 0 unzoomed.
    const int last = static_cast<int>(ZoomFOVLists.size()) - 1;
    if (IndexZoom >= 0 && IndexZoom < last) {
        ++IndexZoom;
        Zooming = true;
    } else {
        IndexZoom = 0;
        Zooming = false;
    }
}

void GunBase::Reload() {
    if (gunState == 0 && Clip < ClipSize) gunState = 3;
}

void GunBase::Update() {
    if (!Active) {
        cycleState_ = 0;  // a gun put away starts its cycle afresh when taken up again
        return;
    }
    if (gunState == 1)
        BoltCycle();
    else if (gunState == 3)
        ReloadCycle();
    else
        cycleState_ = 0;
    // The gun in hand sets how fast the player looks (the sensitivity slider).
    if (FPSMotor* motor = FPSmotor.Get()) motor->Sensitivity = MouseSensitive;
    UpdateView();
    if (Camera* camera = NormalCamera.Get(); camera && camera->enabled()) ScopeDisplay();
}

bool GunBase::CycleDue(float seconds) {
    if (cycleState_ != gunState) {
        cycleState_ = gunState;
        cycleStart_ = Time::time();
    }
    // The call that starts the timer already tests it, so a cycle of 0 seconds is due at once.
    return Time::time() - cycleStart_ + kTimeEpsilon >= seconds;
}

void GunBase::BoltCycle() {
    if (!CycleDue(BoltTime)) return;
    boltout = true;
    if (AmmoIn < 1 && Clip > 0) {
        Clip -= 1;
        AmmoIn = 1;
    }
    gunState = AmmoIn < 1 && Clip <= 0 ? 3 : 0;
}

void GunBase::ReloadCycle() {
    // Must be read before CycleDue, which sets cycleState_ to gunState; afterwards the start of
    // the cycle could not be told and the sound would not play.
    const bool begins = cycleState_ != gunState;
    const bool due = CycleDue(ReloadTime);
    if (begins && !SoundReload.empty())
        if (AudioSource* source = audiosource.Get()) source->PlayOneShot(SoundReload);
    if (!due) return;
    const int clipSize = std::max(0, ClipSize);
    const bool chamberEmpty = AmmoIn < 1;
    // Nothing to load from: stays pending, and costs this one test a frame.
    if (AmmoPack == 0 && (!chamberEmpty || Clip <= 0)) {
        if (!chamberEmpty) gunState = 0;
        return;
    }
    // Draws up to wanted rounds from the pack. With ClipSize 5, an empty gun and 3 spare rounds,
    // the chamber gets 1 and the magazine 2.
    auto take = [this](int wanted) {
        if (wanted <= 0) return 0;
        if (AmmoPack < 0) return wanted;  // endless pack
        const int got = std::min(wanted, AmmoPack);
        AmmoPack -= got;
        return got;
    };
    if (chamberEmpty) {
        AmmoIn = take(1);
        if (AmmoIn < 1 && Clip > 0) {  // the pack is dry: chamber from the magazine
            Clip -= 1;
            AmmoIn = 1;
        }
    }
    Clip = std::max(Clip, 0);
    // A magazine holding more than clipSize keeps its rounds, since take returns 0 for a negative
    // request.
    Clip += take(clipSize - Clip);
    if (AmmoIn >= 1) gunState = 0;
}

void GunBase::UpdateView() {
    Camera* camera = NormalCamera.Get();
    if (!camera) return;
    if (!Zooming) {
        camera->fieldOfView = NormalFOV;
        return;
    }
    if (IndexZoom >= 0 && static_cast<size_t>(IndexZoom) < ZoomFOVLists.size()) {
        camera->fieldOfView = ZoomFOVLists[static_cast<size_t>(IndexZoom)];
        zoomWarned_ = false;
        return;
    }
    camera->fieldOfView = NormalFOV;
    // Warns once per bad spell; a valid level while zoomed rearms the warning.
    if (!zoomWarned_) {
        zoomWarned_ = true;
        Debug::Warn("Gun: zoom level " + std::to_string(IndexZoom) + " of " + gameObject()->name +
                    " is not in its list of " + std::to_string(ZoomFOVLists.size()));
    }
}

void GunBase::References(RefVisitor& v) {
    v(miss_bullet);
    v(Bullets);
    v(Shell);
    v(ShellSpawn);
    v(MuzzlePoint);
    v(MuzzleFX);
    v(NormalCamera);
    v(audiosource);
    v(FPSmotor);
}
