#pragma once
#include <functional>
#include <string>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Widget.h"

// Small helpers for scene builders: UI objects with their layout rectangle in
// the 1280x720 reference layout.
namespace SceneKit {

GameObject* Node(const std::string& name, GameObject* parent = nullptr, bool shown = true);
GameObject* Panel(const std::string& name, GameObject* parent, Widget::Rect rect, bool shown);
Text* Label(const std::string& name, GameObject* parent, const std::string& text,
            Widget::Rect rect);
Button* ButtonFor(const std::string& name, GameObject* parent, const std::string& label,
                  Widget::Rect rect, std::function<void()> action);
Slider* SliderFor(const std::string& name, GameObject* parent, Widget::Rect rect, float min,
                  float max);

}  // namespace SceneKit
