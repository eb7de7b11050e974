#include "gameplay/AutoFire.h"

#include "platform/GameObject.h"

void AutoFire::Awake() {
    instance = std::static_pointer_cast<AutoFire>(shared_from_this());
}

void AutoFire::References(RefVisitor& v) {
    v(Shootpoint);
    v(guns);
    v(player);
}

void AutoFire::Update() {}
