#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/StaticState.h"
#include "platform/Text.h"

// The gameplay scene's HUD controller. It owns the on-screen objects that the
// shot, the kill and the level flow switch on and off.
class Gameplay_Manager : public Component {
  public:
    static inline std::shared_ptr<Gameplay_Manager> instance;  // set when it becomes active

    Ref<GameObject> jeep;        // the safari vehicle
    Ref<GameObject> great_job;   // great-job banner
    Ref<GameObject> player;      // the player's visible rig
    Ref<GameObject> hud_;        // HUD root
    Ref<GameObject> kill_tag;    // praise text, carries a Text
    Ref<GameObject> envirment_;  // scenery variants: child 0 jungle, child 1 snow

    void OnEnable() override;
    // Shows scenery child n (0 jungle, 1 snow) and hides the others.
    void enable_env_free_mode(int n);
    void References(RefVisitor& v) override;

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
