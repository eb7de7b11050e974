#include "gameplay/FPSInputController.h"

void FPSInputController::Awake() {}
void FPSInputController::Start() {}
void FPSInputController::Update() {}
void FPSInputController::References(RefVisitor&) {}
