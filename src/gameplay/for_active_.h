#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"

// On the slow-motion bullet: its animation hides the gun, hands the camera to
// the bullet tip and starts the flight; its parts fall away on real time.
class for_active_ : public Component {
  public:
    static inline std::shared_ptr<for_active_> instance;
    Ref<GameObject> new_cam;
    Ref<GameObject> cam_to_off;  // the bullet camera
    Ref<GameObject> gun;
    Ref<GameObject> midle;
    Ref<GameObject> centr;
    Ref<GameObject> top_bullet;
    Ref<GameObject> particle_bullet;
    Ref<GameObject> fly_sound;
    Ref<GameObject> hit_particles;
    Ref<GameObject> animal;  // the scene's "BEAR"

    void OnEnable() override;
    void go();
    void gun_off();
    void after_hit();
    void References(RefVisitor& v) override;

  private:
    Sequence PartSeparation();
    static inline StaticReset reset_{[] { instance.reset(); }};
};
