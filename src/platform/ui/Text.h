#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "platform/ui/Widget.h"

// A line (or block) of text drawn inside its rectangle: wrapped to its width,
// centred in its height.
class Text : public Widget {
  public:
    enum class Alignment { Left, Centre, Right };

    std::string text;
    glm::vec4 color{1.0f};
    int fontSize = 24;  // layout units; shrunk to fit the rectangle when it does not
    Alignment alignment = Alignment::Centre;
};
