#pragma once
#include <memory>
#include <string>

#include "platform/ui/Letterbox.h"

// Draws the interface: every enabled widget on an active object, in hierarchy
// order (later on top), at its layout rectangle scaled by the letterbox, with
// Dear ImGui's draw lists and a TrueType font. Needs a current OpenGL 3.3 core
// context; draws over whatever is in the bound framebuffer.
class UiDrawer {
  public:
    UiDrawer();
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    bool Init(std::string& error);
    void Draw(int width, int height, const Letterbox& box);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
