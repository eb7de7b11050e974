#include "scenes/LoadingOverlay.h"

#include "platform/core/SceneManager.h"
#include "scenes/AfterShown.h"
#include "scenes/SceneKit.h"

// A first stand-in: the load after the delay, no bar.
GameObject* BuildLoadingOverlay(GameObject* canvas, const LoadingOverlaySpec& spec) {
    GameObject* overlay = SceneKit::Panel(spec.name, canvas, {0, 0, 1280, 720}, false);
    auto* after = overlay->AddComponent<AfterShown>();
    after->seconds = spec.time_to_load;
    after->action = [back = spec.back_btn, index = spec.scene_index] {
        SceneManager::LoadScene(back ? SceneManager::GetActiveScene().buildIndex - 1 : index);
    };
    return overlay;
}
