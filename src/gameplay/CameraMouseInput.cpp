#include "gameplay/CameraMouseInput.h"

#include "platform/services/Input.h"
#include "platform/services/Screen.h"

void CameraMouseInput::Awake() {
    // Else the first drag would jump by the pointer's distance from the corner.
    _prevMousePos = Input::mousePosition();
}

void CameraMouseInput::Update() {
    glm::vec2 mouse = Input::mousePosition();
    OrbitCamera* cam = _cam.Get();
    if (cam && Screen::height > 0 && Input::GetMouseButton(0)) {
        glm::vec2 d = (mouse - _prevMousePos) * (360.0f / static_cast<float>(Screen::height));
        cam->Move(d.x, -d.y);
    }
    // Tracked even without a drag, so a press starts from where the pointer is.
    _prevMousePos = mouse;
}

void CameraMouseInput::References(RefVisitor& v) {
    v(_cam);
}
