#include "world/Rotate.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {
constexpr float kDegreesPerSecond = 100.0f;
}

void Rotate::Start() {
    angle = transform().EulerAngles();
}

void Rotate::Update() {
    // Kept within a turn, so a spin of hours loses no precision.
    angle.y =
        std::fmod(angle.y + kDegreesPerSecond * static_cast<float>(Time::deltaTime()), 360.0f);
    transform().SetEulerAngles(angle);
}
