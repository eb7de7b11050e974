#include "gameplay/HudKeys.h"

#include "platform/ui/UiPointer.h"

void HudKeys::Bind(KeyCode key, Button* button) {
    bindings.push_back({key, button, {}, {}});
}

void HudKeys::BindToggle(KeyCode key, Button* on, Button* off, std::function<bool()> isOn) {
    bindings.push_back({key, on, off, std::move(isOn)});
}

bool HudKeys::Press(Button* b) {
    if (!b || !b->gameObject() || !b->gameObject()->activeInHierarchy() || !b->CanClick())
        return false;
    // A panel over the button takes the press, as it would take the pointer's.
    const glm::vec2 middle{b->rect.x + b->rect.w / 2, b->rect.y + b->rect.h / 2};
    Widget* top = UiPointer::TopmostAt(middle);
    if (!top || top->gameObject() != b->gameObject()) return false;
    return b->Click();
}

void HudKeys::Update() {
    // A copy: a press may load a scene or change the bindings.
    const auto pressed = bindings;
    for (const auto& binding : pressed) {
        if (!Input::GetKeyDown(binding.key)) continue;
        const bool toOff = binding.isOn && binding.off && binding.isOn();
        Press(toOff ? binding.off.Get() : binding.button.Get());
    }
}

void HudKeys::References(RefVisitor& v) {
    for (auto& binding : bindings) {
        v(binding.button);
        v(binding.off);
    }
}
