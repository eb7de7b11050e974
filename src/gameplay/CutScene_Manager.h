#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

// The introduction before a level: hides the HUD, shows the level's animal,
// then its instructions; start_game hands over to the level flow.
class CutScene_Manager : public Component {
  public:
    Ref<GameObject> instructions;  // shown 1 s into the cut-scene
    std::vector<Ref<GameObject>> things_to_off;
    std::vector<Ref<GameObject>> animals;
    // Per level (entry n - 1 for level n): index into animals.
    std::vector<int32_t> deer_jungle, deer_snow, dino_jungle, dino_snow, safari_jungle, safari_snow;

    void OnEnable() override;
    void OnDisable() override;
    void References(RefVisitor& v) override;

    void start_game();

  private:
    void ShowAnimal(int level);
    Sequence ShowInstructions();
};
