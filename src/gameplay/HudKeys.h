#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"

// Keys for the HUD's buttons: the pointer is held while hunting, so a key
// presses its button instead, running the button's own actions. A key with two
// buttons (on, off) presses the one that changes the current state.
class HudKeys : public Component {
  public:
    struct Binding {
        KeyCode key = KeyCode::None;
        Ref<Button> button;  // pressed when there is no toggle
        Ref<Button> off;     // a toggle's: pressed while isOn() holds
        std::function<bool()> isOn;
    };
    std::vector<Binding> bindings;

    void Bind(KeyCode key, Button* button);
    void BindToggle(KeyCode key, Button* on, Button* off, std::function<bool()> isOn);

    void Update() override;
    void References(RefVisitor& v) override;

    // Presses b as the pointer would: only when it is shown, interactable and
    // nothing lies over it. Whether it ran.
    static bool Press(Button* b);
};
