#include "platform/kits/FPSMotor.h"

void FPSMotor::Move(const glm::vec3&) {}
void FPSMotor::Awake() {}
void FPSMotor::Update() {}
