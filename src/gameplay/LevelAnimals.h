#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"

// The hand-placed animals of the level on show, for the HUD's night vision.
// The level's scenery lives in the world, which the HUD does not see, so the
// scenery registers its list here when it becomes active. The latest
// registration wins; it reads as empty once its owner has left the scene.
class LevelAnimals {
  public:
    // animals must be a field of owner: it is read for as long as owner is present.
    static void Register(Component& owner, const std::vector<Ref<GameObject>>& animals);
    static const std::vector<Ref<GameObject>>& Current();

  private:
    static inline Ref<Component> owner_;
    static inline const std::vector<Ref<GameObject>>* animals_ = nullptr;
    static inline StaticReset reset_{[] {
        owner_ = nullptr;
        animals_ = nullptr;
    }};
};
