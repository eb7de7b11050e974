/*
 * Every method here is empty, so activation and updates do nothing.
 */
#include "world/movingObj.h"

void movingObj::OnEnable() {}
void movingObj::Update() {}
void movingObj::dead_() {}
void movingObj::References(RefVisitor&) {}
