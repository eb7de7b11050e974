#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "platform/ui/Widget.h"

// A line (or block) of text drawn inside its rectangle.
class Text : public Widget {
  public:
    std::string text;
    glm::vec4 color{1.0f};
    int fontSize = 24;
};
