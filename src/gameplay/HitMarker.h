#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "gameplay/DamageManager.h"
#include "gameplay/GunHanddle.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

// The mark at the crosshair: one for every hit of an animal, another (larger,
// red, held longer) for a kill, fading out on real time. It watches the animal
// each shot's aim ray meets and that animal's health, not the shot itself: the
// last animal's health only falls when the slow-motion bullet lands, seconds
// later. A kill also replays the kill cue.
class HitMarker : public Component {
  public:
    enum class Kind { None, Hit, Kill };
    struct Look {
        std::string sprite;
        glm::vec4 color{1.0f};
        Widget::Rect rect;
        float seconds = 0.5f;  // real time to fade out
    };

    Ref<GunHanddle> handler;   // whose shots are watched
    Ref<Image> marker;         // hit_marker
    Ref<GameObject> kill_cue;  // a sound object: shown again, it plays again
    Look hitLook, killLook;
    float watchSeconds = 15.0f;  // how long a shot-at animal is watched (real time)

    Kind Showing() const { return showing_; }

    void Start() override;
    void LateUpdate() override;
    void References(RefVisitor& v) override;

  private:
    void OnShot();
    void Show(Kind kind);
    void Fade();

    struct Watched {
        Ref<DamageManager> health;
        int hp = 0;
        double until = 0;
    };
    std::vector<Watched> watched_;
    Kind showing_ = Kind::None;
    double shownAt_ = 0;
};
