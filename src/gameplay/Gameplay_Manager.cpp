#include "gameplay/Gameplay_Manager.h"

#include "platform/GameObject.h"

void Gameplay_Manager::OnEnable() {
    instance = std::static_pointer_cast<Gameplay_Manager>(shared_from_this());
}

void Gameplay_Manager::References(RefVisitor& v) {
    v(jeep);
    v(great_job);
    v(player);
    v(hud_);
    v(kill_tag);
}
