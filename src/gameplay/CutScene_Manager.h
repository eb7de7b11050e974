#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "state/Selection.h"

// The introduction before a level: hides the HUD, shows the level's animal,
// then its instructions; start_game hands over to the level flow.
class CutScene_Manager : public Component {
  public:
    Ref<GameObject> instructions;  // shown 1 s into the cut-scene
    std::vector<Ref<GameObject>> things_to_off;
    std::vector<Ref<GameObject>> animals;
    // Per level (entry n - 1 for level n): index into animals.
    std::vector<int32_t> deer_jungle, deer_snow, dino_jungle, dino_snow, safari_jungle, safari_snow;

    // The six tables in set order (Selection::SetIndex), and their names.
    std::array<std::vector<int32_t>*, Selection::kSets> Sets() {
        return {&deer_jungle, &deer_snow, &dino_jungle, &dino_snow, &safari_jungle, &safari_snow};
    }
    static constexpr std::array<const char*, Selection::kSets> kSetNames = {
        "deer_jungle", "deer_snow", "dino_jungle", "dino_snow", "safari_jungle", "safari_snow"};

    void OnEnable() override;
    void OnDisable() override;
    void References(RefVisitor& v) override;

    void start_game();

  private:
    void ShowAnimal(int level);
    Sequence ShowInstructions();
};
