#pragma once
#include <algorithm>
#include <glm/vec2.hpp>

// Where the 1280x720 reference layout sits in a window of another size: scaled
// to fit whole, centred, with bars on the longer sides.
struct Letterbox {
    static constexpr float kWidth = 1280.0f, kHeight = 720.0f;
    float scale = 1.0f;
    glm::vec2 offset{0.0f};  // window pixels of the layout's top-left corner

    static Letterbox For(int windowWidth, int windowHeight) {
        Letterbox box;
        const float w = static_cast<float>(std::max(windowWidth, 1));
        const float h = static_cast<float>(std::max(windowHeight, 1));
        box.scale = std::min(w / kWidth, h / kHeight);
        box.offset = {(w - kWidth * box.scale) * 0.5f, (h - kHeight * box.scale) * 0.5f};
        return box;
    }
    // Window pixels (top-left origin) to layout units, and back.
    glm::vec2 ToLayout(glm::vec2 window) const { return (window - offset) / scale; }
    glm::vec2 ToWindow(glm::vec2 layout) const { return layout * scale + offset; }
};
