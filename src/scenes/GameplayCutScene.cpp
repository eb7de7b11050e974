/*
 * Assembles the cut-scene objects and fills two components with per-level data: the manager gets
 * each level's animal, the instruction label its text. It reads b.hud, which BuildHud sets, so the
 * HUD has to be built first.
 */
#include <string>
#include <vector>

#include "gameplay/CutScene_Manager.h"
#include "gameplay/for_instruction.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

using namespace SceneKit;

namespace GameplayParts {

// The cut-scene: the level's animal, then its instructions and the start control.
void BuildCutScene(GameplayBuild& b) {
    const LevelContent& content = b.content;
    GameObject* hud = b.hud;
    GameObject* cut = Node("CutScene");
    auto* cutscene = cut->AddComponent<CutScene_Manager>();
    cutscene->things_to_off.emplace_back(hud);
    GameObject* showcase = Node("animals", cut);
    for (auto& species : content.showcaseAnimals)
        cutscene->animals.emplace_back(Node(species, showcase, false));
    GameObject* cutInstructions = Node("instructions", cut, false);
    cutscene->instructions = cutInstructions;
    auto* instructionText = Label("cutscene_text", cutInstructions, "", {340, 560, 600, 60});
    auto* perLevel = instructionText->gameObject()->AddComponent<for_instruction>();
    const auto animalArrays = cutscene->Sets();
    const auto instructionArrays = perLevel->Sets();
    // Both lists grow in the same pass, so a level has the same position in each. content.sets
    // must hold no more sets than either Sets() result has arrays.
    for (size_t s = 0; s < content.sets.size(); ++s)
        for (auto& level : content.sets[s]) {
            animalArrays[s]->push_back(level.animal);
            instructionArrays[s]->push_back(level.cutsceneText);
        }
    Ref<GameObject> cutRef = cut;
    Ref<CutScene_Manager> cutManager = cutscene;
    // The manager starts the game before the cut-scene object is switched off; both Refs are
    // tested at the click, not at build time.
    ButtonFor("start_game", cutInstructions, "Start", {560, 630, 160, 56}, [cutManager, cutRef] {
        if (cutManager) cutManager->start_game();
        if (cutRef) cutRef->SetActive(false);
    });
}

}  // namespace GameplayParts
