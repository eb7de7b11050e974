#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/StaticState.h"

// The main menu.
class MainMenu : public Component {
  public:
    static inline std::shared_ptr<MainMenu> instance;  // set when the menu becomes active
    bool sound_pressd = true;                          // the last music choice; not read

    void OnEnable() override;

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
