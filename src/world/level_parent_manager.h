#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/StaticState.h"

// On a level's scenery: lifts the hand-placed animals to the top of the scene
// and lists them for the night-vision switch (through instnace, the one that
// became active last).
class level_parent_manager : public Component {
  public:
    static inline std::shared_ptr<level_parent_manager> instnace;

    std::vector<Ref<GameObject>> this_level_animals;

    void OnEnable() override;
    void References(RefVisitor& v) override { v(this_level_animals); }

  private:
    static inline StaticReset reset_{[] { instnace.reset(); }};
};
