#pragma once
#include <imgui.h>

#include "platform/ui/Letterbox.h"
#include "platform/window/AdScreen.h"

class UiFonts;

// Paints what AdScreen says the ads SDK shows: the banners at their
// positions, then the full-screen ad over everything, the bars beside the
// layout included. Inside the interface drawer's ImGui frame, after the widgets.
class AdDrawer {
  public:
    AdDrawer(ImDrawList& list, const Letterbox& box, const UiFonts& fonts)
        : list_(list), box_(box), fonts_(fonts) {}

    void Draw(AdScreen& ads, int width, int height);

  private:
    void Banner(const AdScreen::Banner& banner);
    void FullScreen(const AdScreen::FullScreen& ad, int width, int height);
    void Corners(const AdScreen::Rect& r, ImVec2& min, ImVec2& max) const;
    void Caption(const char* text, const AdScreen::Rect& r, float pixels, ImU32 color,
                 bool left = false) const;
    float S(float layoutUnits) const { return layoutUnits * box_.scale; }

    ImDrawList& list_;
    const Letterbox& box_;
    const UiFonts& fonts_;
};
