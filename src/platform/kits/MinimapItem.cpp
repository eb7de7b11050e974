#include "platform/kits/MinimapItem.h"

#include <algorithm>

#include "platform/core/GameObject.h"

void MinimapItem::DestroyItem(bool destroy) {
    iconShown = false;
    if (destroy) GameObject::Destroy(this);
}

void MinimapItem::OnEnable() {
    live_.emplace_back(this);
}

void MinimapItem::OnDisable() {
    std::erase_if(live_,
                  [this](const Ref<MinimapItem>& item) { return !item || item.Target() == this; });
}

std::vector<MinimapItem*> MinimapItem::Shown() {
    std::vector<MinimapItem*> shown;
    for (const Ref<MinimapItem>& item : live_)
        if (MinimapItem* i = item.Get(); i && i->iconShown && i->isActiveAndEnabled())
            shown.push_back(i);
    return shown;
}
