/*
 * Hides the icon, and on request destroys this component, not its object.
 */
#include "platform/kits/MinimapItem.h"

#include "platform/core/GameObject.h"

void MinimapItem::DestroyItem(bool destroy) {
    iconShown = false;
    if (destroy) GameObject::Destroy(this);
}
