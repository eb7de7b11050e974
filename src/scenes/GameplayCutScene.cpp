#include <string>
#include <vector>

#include "gameplay/CutScene_Manager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/for_instruction.h"
#include "platform/render/Camera.h"
#include "scenes/AnimalBodies.h"
#include "scenes/CameraDepth.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "scenes/ShownWhenClear.h"

using namespace SceneKit;

namespace GameplayParts {

// The cut-scene: the level's animal, then its instructions and the start control.
void BuildCutScene(GameplayBuild& b) {
    const LevelContent& content = b.content;
    GameObject* hud = b.hud;
    GameObject* cut = Node("CutScene");
    auto* cutscene = cut->AddComponent<CutScene_Manager>();
    cutscene->things_to_off.emplace_back(hud);
    // The animal stands on a stage behind the player's start, seen by the
    // cut-scene's own camera, which is the view while the cut-scene is shown.
    GameObject* showcase = Node("animals", cut);
    showcase->transform.localPosition = kStage;
    for (size_t k = 0; k < content.showcaseAnimals.size(); ++k) {
        const std::string& kind = content.showcaseAnimals[k];
        GameObject* shown = Node(kind, showcase, false);
        if (k < content.species.size())
            AnimalBodies::Figure("body", shown, kind, content.species[k]);
        cutscene->animals.emplace_back(shown);
    }
    GameObject* view = Node("cut_cam", cut);
    view->transform.localPosition = kStage + glm::vec3(4.5f, 2.2f, 9.0f);
    view->transform.LookAt(kStage + glm::vec3(0, 1.4f, 0));
    view->AddComponent<Camera>()->depth = CameraDepth::kCutScene;
    GameObject* cutInstructions = Node("instructions", cut, false);
    cutscene->instructions = cutInstructions;
    auto* instructionText = Label("cutscene_text", cutInstructions, "", {340, 560, 600, 60});
    auto* perLevel = instructionText->gameObject()->AddComponent<for_instruction>();
    const auto animalArrays = cutscene->Sets();
    const auto instructionArrays = perLevel->Sets();
    for (size_t s = 0; s < content.sets.size(); ++s)
        for (auto& level : content.sets[s]) {
            animalArrays[s]->push_back(level.animal);
            instructionArrays[s]->push_back(level.cutsceneText);
        }
    Ref<GameObject> cutRef = cut;
    Ref<CutScene_Manager> cutManager = cutscene;
    Button* start = ButtonFor("start_game", cutInstructions, "Start", {560, 630, 160, 56},
                              [cutManager, cutRef] {
                                  if (cutManager) cutManager->start_game();
                                  if (cutRef) cutRef->SetActive(false);
                              });
    // One way into the hunt: Start only once the instruction panel's Play has
    // taken it away, or Start would open the HUD under the panel.
    auto* gate = cutInstructions->AddComponent<ShownWhenClear>();
    gate->target = start->gameObject();
    gate->covers.emplace_back(b.lm->Game_Elements.Instruction_Panel);
    gate->covers.emplace_back(b.lm->Game_Elements.Instruction_Panel_free_mode);
}

}  // namespace GameplayParts
