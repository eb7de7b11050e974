#pragma once
#include <array>

#include <glm/vec3.hpp>

#include "gameplay/DamageManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

class Transform;

// health_bar: the player's health, the one the animals' bites lower (on the
// root the player stands under: in safari the jeep's), and a flash at the edge
// of the screen on the side each bite came from, seen from the player's view.
class HealthBar : public Component {
  public:
    enum class Side { Front, Behind, Left, Right };
    static constexpr int kSides = 4;

    Ref<GameObject> player;                  // PlayerMain, whom the animals attack
    Ref<GameObject> view;                    // the player's eye
    Ref<Image> health_bar;                   // a filled bar
    std::array<Ref<Image>, kSides> flashes;  // by Side
    float flashSeconds = 1.2f;               // real time to fade out
    float flashAlpha = 0.8f;                 // a flash's opacity as it starts
    float lowShare = 0.35f;                  // below this share of full health the bar turns red
    glm::vec4 fullColor{0.3f, 0.85f, 0.35f, 1.0f}, lowColor{0.9f, 0.2f, 0.15f, 1.0f};

    // Where a bite from `from` came from for a view standing and looking as
    // `eye` does: the quarter round the player it falls in, on the ground.
    static Side SideOf(const Transform& eye, const glm::vec3& from);
    // The health the bites lower, or null.
    DamageManager* Health() const;

    void Start() override;
    void LateUpdate() override;
    void References(RefVisitor& v) override;

  private:
    void Flash(Side side);
    void Fade();

    Ref<DamageManager> watched_;
    int lastHp_ = 0;
    int fullHp_ = 0;
    std::array<double, kSides> flashedAt_{};
    std::array<bool, kSides> flashing_{};
};
