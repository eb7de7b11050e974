#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/StaticState.h"

// The mode and environment screen's component. It holds the player's selection,
// which every later scene reads through `instance`: the latest screen to become
// active wins, and the object stays readable after its scene is gone.
class ModeSelection : public Component {
  public:
    static inline std::shared_ptr<ModeSelection> instance;
    // The selection to play with: the registered one, or a default one (deer,
    // jungle) when no mode screen has run in this process.
    static ModeSelection& Current();

    int mode_index = 0;        // 0 deer, 1 dinosaur, 2 safari, 3 free hunting
    int index_envirnment = 0;  // 0 jungle, 1 snow
    int free_mode_index = 0;   // 0 to 5: deer, dinosaur, safari; each jungle then snow
    bool free_mode = false;    // a free-hunting variant was chosen

    void OnEnable() override;

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
