#pragma once
#include "platform/core/StaticState.h"

// Choices made on the menus that the gameplay scene shares: the main menu's
// music choice (MainMenu::sound_pressd, also set by the HUD's sound buttons)
// and the gun shop's chosen gun (gun_new_selection::counter, which dresses the
// player's rifle). They live here, not in the menus, because the gameplay
// scene does not see the menus; the menus' names for them refer here.
class MenuChoices {
  public:
    static inline bool sound_pressd = true;
    static inline int counter = 0;

  private:
    static inline StaticReset reset_{[] {
        sound_pressd = true;
        counter = 0;
    }};
};
