#include "gameplay/Gameplay_Manager.h"
#include "gameplay/LevelManager.h"
#include "platform/services/Application.h"
#include "platform/ui/Slider.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

using namespace SceneKit;

namespace GameplayParts {

// In a window the pointer is held while hunting, and the pause dialog takes
// every press while it shows, so the aiming sensitivity moves onto that
// dialog: there the freed pointer reaches it. Headless runs keep it on the HUD.
void BuildDesktop(GameplayBuild& b) {
    if (Application::headless || !b.hudManager || !b.lm) return;
    GameObject* pause = b.lm->pause_panel.Get();
    Slider* sensitivity = b.hudManager->senstvit_slider.Get();
    if (!pause || !sensitivity) return;
    GameObject* slider = sensitivity->gameObject();
    slider->SetParent(pause, false);
    // The top of the dialog's card, above its rows of buttons.
    sensitivity->rect = {440, 212, 400, 36};
    Text* caption = Label("caption", slider, "Aim sensitivity", {440, 172, 400, 34});
    caption->fontSize = 22;
}

}  // namespace GameplayParts
