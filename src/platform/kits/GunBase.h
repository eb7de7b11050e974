#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

#include "platform/kits/FPSMotor.h"

// The shooter kit's gun: shot timing, chamber and magazine, the bolt and reload
// cycles, zoom levels and the scope textures. The game replaces the shot, the
// zoom steps, the reload request and the scope display (virtual below); the
// kit keeps the cycles, which run on scaled time in Update.
class GunBase : public Component {
  public:
    bool Active = true;           // the gun in use; an inactive gun ignores shots
    Ref<GameObject> miss_bullet;  // template: the visible bullet of a miss
    Ref<GameObject> Bullets;      // template: the slow-motion bullet
    Ref<GameObject> Shell;        // template: ejected shell
    Ref<GameObject> ShellSpawn;
    Ref<GameObject> MuzzlePoint;
    Ref<GameObject> MuzzleFX;  // template
    Ref<Camera> NormalCamera;
    float FireRate = 0.5f;  // seconds between shots
    float KickPower = 1.0f;
    glm::vec2 Offset{0.0f};
    int Spread = 0;
    std::string SoundGunFire;
    std::string SoundReload;  // played as a reload cycle begins
    Ref<AudioSource> audiosource;
    Ref<FPSMotor> FPSmotor;
    bool Zooming = false;
    bool SemiAuto = false;
    int BulletNum = 1;
    int Clip = 5;    // rounds in the magazine
    int AmmoIn = 1;  // round in the chamber
    bool boltout = false;
    float timefire = -1.0e6f;  // long ago: a new gun may fire at once
    float cooldowntime = 0.0f;
    int gunState = 0;  // 0 ready, 1 bolt cycle pending, 3 reload pending

    // Zoom and scope.
    std::vector<float> ZoomFOVLists{40.0f, 20.0f, 10.0f};  // field of view per level
    int IndexZoom = 0;
    float MouseSensitive = 1.0f;  // handed to FPSmotor while this gun is in use
    std::string CrosshairImg;     // texture of the plain crosshair
    std::string CrosshairZoom;    // texture of the scope
    float NormalFOV = 60.0f;      // the camera's view without zoom

    // The kit's cycles and its ammunition pack.
    int ClipSize = 5;
    int AmmoPack = 50;        // spare rounds; negative: without end
    float BoltTime = 0.8f;    // seconds of the bolt cycle
    float ReloadTime = 2.0f;  // seconds of the reload cycle
    int ShotCount = 0;        // shot animations run

    virtual void Shoot();
    virtual void Zoom();
    virtual void ZoomDelta(int step);
    virtual void ZoomToggle();
    virtual void Reload();

    void Update() override;
    void References(RefVisitor& v) override;

  protected:
    // The shot animation of the kit (it only counts here).
    void PlayShotAnimation() { ++ShotCount; }
    // Every frame while the gun is active and its camera is on.
    virtual void ScopeDisplay() {}

  private:
    // True once the cycle of the current gunState has run for seconds.
    bool CycleDue(float seconds);
    void BoltCycle();
    void ReloadCycle();
    void UpdateView();
    double cycleStart_ = -1;  // game time the running cycle began
    int cycleState_ = 0;      // the gunState being timed; 0: none
    bool zoomWarned_ = false;
};
