#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "platform/ui/Widget.h"

// A tinted sprite; fillAmount shows only part of it (progress bars, timers).
class Image : public Widget {
  public:
    glm::vec4 color{1.0f};
    bool filled = false;  // drawn by fillAmount (a bar), not whole
    float fillAmount = 1.0f;
    std::string sprite;

    // Clamped to [0, 1]; NaN reads as empty.
    void SetFillAmount(float amount);
};
