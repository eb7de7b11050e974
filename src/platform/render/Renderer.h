#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Draws its object's mesh with one material. There is no GPU headless: the
// material is a name the window looks up, and tests read it back.
class Renderer : public Component {
  public:
    std::string material;
    // When set and present, this renderer draws with follow's material: the parts
    // of one body look as the renderer the game switches says.
    Ref<Renderer> follow;

    // The material the window draws this renderer with.
    const std::string& DrawnMaterial() const;

    void References(RefVisitor& v) override { v(follow); }
};
