#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// A plain list of the deer jungle levels that goes to the gun shop after its
// loading screen. Child 0 of a level button is shown while it is playable.
class level_selection : public Component {
  public:
    Ref<GameObject> Load_Screen;
    Ref<Text> coins;
    bool Locked = true;
    std::vector<Ref<Button>> LevelButtons;

    static constexpr float kLoadSeconds = 3.0f;  // scaled, with the loading screen up

    void OnEnable() override;
    void Start() override;
    void References(RefVisitor& v) override;

    void PlayLevel(int level);
    void BackBtn();
    void GameQuit();

  private:
    Sequence LoadGunShop();
};
