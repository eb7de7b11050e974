/*
 * Builds the UI objects that scenes are made of and finds the content folder. The widget helpers
 * create their objects through Node, set them up and return a pointer that the caller may adjust
 * further. Rectangles are in layout coordinates throughout: a child's is not relative to its
 * parent's.
 */
#include "scenes/SceneKit.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/ui/Image.h"
#include "scenes/LevelContent.h"

namespace SceneKit {

// A hidden object is switched off here, before the caller adds any component to it.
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

GameObject* Dialog(const std::string& name, GameObject* parent, Widget::Rect card, bool shown) {
    GameObject* o = Node(name, parent, shown);
    auto* backdrop = o->AddComponent<Image>();
    backdrop->rect = {0, 0, 1280, 720};
    backdrop->color = {0.0f, 0.0f, 0.0f, 0.6f};
    // Created before the caller can add content, which is what makes the card child 0.
    auto* face = Node("card", o)->AddComponent<Image>();
    face->rect = card;
    face->sprite = "card";
    face->color = {0.10f, 0.13f, 0.10f, 1.0f};
    return o;
}

Text* CoinBalance(const std::string& name, GameObject* parent, Widget::Rect rect) {
    // The coin is a square 8 units lower than the rectangle, 40 at most. In a 200 by 40 rectangle
    // it is 32 wide, and the text starts 40 from the left with 160 left to it.
    const float icon = std::min(rect.h - 8.0f, 40.0f);
    Text* text =
        Label(name, parent, " 0", {rect.x + icon + 8.0f, rect.y, rect.w - icon - 8.0f, rect.h});
    text->alignment = Text::Alignment::Left;
    text->color = {1.0f, 0.88f, 0.45f, 1.0f};
    auto* coin = Node("coin", text->gameObject())->AddComponent<Image>();
    coin->rect = {rect.x, rect.y + (rect.h - icon) / 2, icon, icon};
    coin->sprite = "coin";
    coin->color = {0.98f, 0.76f, 0.18f, 1.0f};
    return text;
}

Text* Label(const std::string& name, GameObject* parent, const std::string& text,
            Widget::Rect rect) {
    auto* label = Node(name, parent)->AddComponent<Text>();
    label->text = text;
    label->rect = rect;
    return label;
}

// The label is the button's first child, and DayButton in RewardPanel.cpp reaches it as child 0,
// so nothing may be created under the button before it.
Button* ButtonFor(const std::string& name, GameObject* parent, const std::string& label,
                  Widget::Rect rect, std::function<void()> action) {
    GameObject* o = Node(name, parent);
    auto* button = o->AddComponent<Button>();
    button->rect = rect;
    // An empty action leaves the button without a listener, for the caller to add one.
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

// An empty HUNT_ASSETS_DIR counts as unset.
std::filesystem::path AssetsFolder() {
    namespace fs = std::filesystem;
    // With an error code the filesystem calls report failure instead of throwing, so an unreadable
    // place simply counts as no folder.
    std::error_code ec;
    // An explicit folder that is wrong is an error, not a reason to quietly
    // play with other content.
    if (const char* dir = std::getenv("HUNT_ASSETS_DIR"); dir && *dir) {
        if (fs::is_directory(dir, ec)) return dir;
        throw ContentError(std::string("no assets folder at HUNT_ASSETS_DIR=") + dir);
    }
    std::vector<fs::path> candidates;
    // Linux's link to the running program. If it cannot be read, only the source tree's folder is
    // tried.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        candidates.push_back(exe.parent_path() / "assets");
        // Tidied as text, without looking at the disk: from /usr/bin this becomes
        // /usr/share/hunt/assets, which reads better in the message below.
        candidates.push_back((exe.parent_path() / "../share/hunt/assets").lexically_normal());
    }
    candidates.push_back(HUNT_SOURCE_ASSETS_DIR);
    std::string looked;
    for (const fs::path& candidate : candidates) {
        if (fs::is_directory(candidate, ec)) return candidate;
        looked += (looked.empty() ? "" : ", ") + candidate.string();
    }
    throw ContentError("no assets folder: looked in " + looked +
                       "; set HUNT_ASSETS_DIR to the folder");
}

}  // namespace SceneKit
