/*
 * Guards a button's action list: empty functions are turned away on adding, and Click runs the
 * rest only once CanClick holds.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

void Button::AddListener(std::function<void()> action) {
    if (action) onClick.push_back(std::move(action));
}

void Button::RemoveAllListeners() {
    onClick.clear();
}

bool Button::CanClick() const {
    return interactable && enabled() && !IsDestroyed() && gameObject() &&
           gameObject()->activeInHierarchy();
}

bool Button::Click() {
    if (!CanClick()) return false;
    RunActions(onClick);
    return true;
}
