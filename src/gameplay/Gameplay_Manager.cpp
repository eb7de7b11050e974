#include "gameplay/Gameplay_Manager.h"

#include <string>

#include "platform/Debug.h"
#include "platform/GameObject.h"

void Gameplay_Manager::OnEnable() {
    instance = std::static_pointer_cast<Gameplay_Manager>(shared_from_this());
}

void Gameplay_Manager::enable_env_free_mode(int n) {
    if (!envirment_) return;
    for (auto& child : envirment_->children()) child->SetActive(false);
    if (GameObject* shown = envirment_->GetChild(static_cast<size_t>(n)); shown && n >= 0)
        shown->SetActive(true);
    else
        Debug::Warn("Gameplay_Manager: envirment_ has no child " + std::to_string(n));
}

void Gameplay_Manager::References(RefVisitor& v) {
    v(jeep);
    v(great_job);
    v(player);
    v(hud_);
    v(kill_tag);
    v(envirment_);
}

void Gameplay_Manager::for_zoom() {}
void Gameplay_Manager::for_night_button() {}
void Gameplay_Manager::night_vision() {}
void Gameplay_Manager::night_vission_off() {}
void Gameplay_Manager::senstivity_change() {}
void Gameplay_Manager::reset_slider_values() {}
void Gameplay_Manager::for_music_on() {}
void Gameplay_Manager::for_music_off() {}
void Gameplay_Manager::for_sound_on() {}
void Gameplay_Manager::for_sound_off() {}
void Gameplay_Manager::after_shot() {}
void Gameplay_Manager::level_fail() {}
void Gameplay_Manager::level_restart() {}
void Gameplay_Manager::animasl_demo_scene() {}
void Gameplay_Manager::goto_mainmenu() {}
void Gameplay_Manager::ShowKillTag(const std::string&, bool) {}
Sequence Gameplay_Manager::off_player() {
    co_return;
}
