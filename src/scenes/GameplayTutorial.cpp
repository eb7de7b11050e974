#include <functional>
#include <string>

#include "gameplay/GameTutorial.h"
#include "gameplay/GunHanddle.h"
#include "gameplay/LevelManager.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

using namespace SceneKit;

namespace GameplayParts {

void BuildTutorial(GameplayBuild& b) {
    LevelManager* lm = b.lm;
    auto call = [&b](void (LevelManager::*handler)()) { return Bind(b.lm, handler); };
    const LevelContent& content = b.content;
    GameObject* canvas = b.canvas;
    PlayerRig& rig = b.rig;
    Slider* zoom = b.zoom;
    GameObject* tutorialObject = Node("tutorial", canvas, false);
    lm->Game_Elements.tutorial = tutorialObject;
    auto* tutorial = tutorialObject->AddComponent<GameTutorial>();
    // Between the crosshair and the cut-scene's caption, which shows until Start.
    tutorial->MsgPanel = Panel("MsgPanel", tutorialObject, {340, 440, 600, 100}, false);
    Ref<GameTutorial> tutorialRef = tutorial;
    // Step k waits for the control its text names: the zoom bar slid up (or the
    // right button), a shot, a reload (by button or key: the gun handler hears both).
    GunHanddle* guns = rig.main->GetComponent<GunHanddle>();
    using Done = std::function<void()>;
    const std::function<void(Done)> controls[LevelContent::kTutorialControls] = {
        [zoom, guns, tutorial](Done done) {
            zoom->AddListener([done](float value) {
                if (value > 0) done();
            });
            guns->onZoom.Connect(*tutorial, done);
        },
        [guns, tutorial](Done done) { guns->onShoot.Connect(*tutorial, done); },
        [guns, tutorial](Done done) { guns->onReload.Connect(*tutorial, done); },
    };
    for (size_t i = 0; i < content.tutorial.size() && i < std::size(controls); ++i) {
        std::string n = std::to_string(i + 1);
        Text* step =
            Label("Instruction_" + n, tutorialObject, content.tutorial[i], {360, 450, 560, 80});
        step->gameObject()->SetActive(false);
        tutorial->Instruction.emplace_back(step->gameObject());
        int count = static_cast<int>(i + 1);
        controls[i](Bind(tutorialRef, &GameTutorial::ShowInstruction, count));
    }
    ButtonFor("skip_taturial", tutorialObject, "Skip", {20, 640, 160, 56},
              call(&LevelManager::skip_taturial));
}

}  // namespace GameplayParts
