#pragma once
#include <memory>
#include <string>

#include "platform/ui/Letterbox.h"

class AdScreen;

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

    // fontFile empty: the game's own font. A font that cannot be read falls
    // back to ImGui's own one, with a warning; only a GL failure is an error.
    bool Init(std::string& error, const std::string& fontFile = "");
    // ads: what the ads SDK shows over the game, drawn last; null for none.
    void Draw(int width, int height, const Letterbox& box, AdScreen* ads = nullptr);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
