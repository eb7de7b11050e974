#pragma once
#include <string>

#include "platform/core/Component.h"

// Draws its object's mesh with one material. There is no GPU headless: the
// material is a name the window looks up, and tests read it back.
class Renderer : public Component {
  public:
    std::string material;
};
