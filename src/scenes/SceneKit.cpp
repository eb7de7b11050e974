#include "scenes/SceneKit.h"

#include "platform/Image.h"

namespace SceneKit {

GameObject* Node(const std::string& name, GameObject* parent, bool shown) {
    GameObject* o = GameObject::Create(name, parent);
    if (!shown) o->SetActive(false);
    return o;
}

GameObject* Panel(const std::string& name, GameObject* parent, Widget::Rect rect, bool shown) {
    GameObject* o = Node(name, parent, shown);
    auto* image = o->AddComponent<Image>();
    image->rect = rect;
    image->color = {0.05f, 0.08f, 0.05f, 0.85f};
    return o;
}

Text* Label(const std::string& name, GameObject* parent, const std::string& text,
            Widget::Rect rect) {
    auto* label = Node(name, parent)->AddComponent<Text>();
    label->text = text;
    label->rect = rect;
    return label;
}

Button* ButtonFor(const std::string& name, GameObject* parent, const std::string& label,
                  Widget::Rect rect, std::function<void()> action) {
    GameObject* o = Node(name, parent);
    auto* button = o->AddComponent<Button>();
    button->rect = rect;
    if (action) button->AddListener(std::move(action));
    auto* text = Node("Label", o)->AddComponent<Text>();
    text->text = label;
    text->rect = rect;
    return button;
}

Slider* SliderFor(const std::string& name, GameObject* parent, Widget::Rect rect, float min,
                  float max) {
    auto* slider = Node(name, parent)->AddComponent<Slider>();
    slider->rect = rect;
    slider->minValue = min;
    slider->maxValue = max;
    return slider;
}

}  // namespace SceneKit
