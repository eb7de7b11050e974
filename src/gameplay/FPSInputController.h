#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include "gameplay/GunHanddle.h"
#include "platform/kits/FPSMotor.h"

// Turns the player's input into the motor's and the gun handler's actions.
class FPSInputController : public Component {
  public:
    Ref<GunHanddle> gunHanddle;
    Ref<FPSMotor> FPSmotor;
    bool need_slider = false;
    float slider_value = 5.0f;
    float mousex = 0.0f, mousey = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void References(RefVisitor& v) override;
};
