#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/StaticState.h"
#include "state/MenuChoices.h"

// The main menu.
class MainMenu : public Component {
  public:
    static inline std::shared_ptr<MainMenu> instance;  // set when the menu becomes active
    // The last music choice, shared with the HUD's sound buttons; not read.
    static inline bool& sound_pressd = MenuChoices::sound_pressd;

    void OnEnable() override;

    // The settings' sensitivity slider: the HUD's sensitivity change, while a
    // HUD is in the scene; nothing otherwise.
    void for_slider();

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
