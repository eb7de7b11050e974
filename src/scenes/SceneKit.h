#pragma once
#include <concepts>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

// Small helpers for scene builders: UI objects with their layout rectangle in
// the 1280x720 reference layout.
namespace SceneKit {

GameObject* Node(const std::string& name, GameObject* parent = nullptr, bool shown = true);
GameObject* Panel(const std::string& name, GameObject* parent, Widget::Rect rect, bool shown);
// A dialog over the screen: a dimmed backdrop over the whole layout that takes
// every press, so nothing behind the dialog reacts, and an opaque card at
// `card` (child 0). Its content goes on the returned object, over the card.
GameObject* Dialog(const std::string& name, GameObject* parent, Widget::Rect card, bool shown);
// A balance: its text at rect, right of a coin icon (child "coin").
Text* CoinBalance(const std::string& name, GameObject* parent, Widget::Rect rect);
Text* Label(const std::string& name, GameObject* parent, const std::string& text,
            Widget::Rect rect);
Button* ButtonFor(const std::string& name, GameObject* parent, const std::string& label,
                  Widget::Rect rect, std::function<void()> action);
Slider* SliderFor(const std::string& name, GameObject* parent, Widget::Rect rect, float min,
                  float max);

// A click action: component's handler, called with args, while the component
// is in the scene; a click after it has gone does nothing.
template <class C, class H, class R, class... Params, class... Args>
requires std::derived_from<C, H> std::function<void()> Bind(C* component,
                                                            R (H::*handler)(Params...),
                                                            Args... args) {
    Ref<C> target = component;
    return [target, handler, args...] {
        if (C* c = target.Get()) (c->*handler)(args...);
    };
}
template <class C, class H, class R, class... Params, class... Args>
requires std::derived_from<C, H> std::function<void()> Bind(const Ref<C>& component,
                                                            R (H::*handler)(Params...),
                                                            Args... args) {
    return Bind(component.Get(), handler, std::move(args)...);
}

// The content folder, looked for in this order: $HUNT_ASSETS_DIR (only it, when
// set), assets/ beside the executable (a build tree), ../share/hunt/assets from
// the executable (an install), the source tree's assets/. Throws ContentError
// naming every place it looked when none is a folder.
std::filesystem::path AssetsFolder();

}  // namespace SceneKit
