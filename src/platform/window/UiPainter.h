#pragma once
#include <imgui.h>

#include <glm/vec4.hpp>

#include "platform/ui/Letterbox.h"
#include "platform/ui/Widget.h"

class Button;
class Image;
class ScrollView;
class Scrollbar;
class Slider;
class Text;
class UiFonts;

// Paints one widget at a time into an ImGui draw list: its layout rectangle
// scaled and moved by the letterbox. Sprites are drawn as shapes, since the
// game ships no pictures: the ones it names are known here, any other one is
// its tinted rectangle.
class UiPainter {
  public:
    UiPainter(ImDrawList& list, const Letterbox& box, const UiFonts& fonts)
        : list_(list), box_(box), fonts_(fonts) {}

    void PaintImage(const Image& image);
    // dim scales the text's opacity (the caption of a button that cannot be used).
    void PaintText(const Text& text, float dim);
    void PaintButton(const Button& button, bool hovered, bool pressed);
    void PaintSlider(const Slider& slider);
    void PaintScrollbar(const Scrollbar& bar);
    void PaintScrollView(const ScrollView& view);

    // Window pixels of a layout point, and of a rectangle's corners.
    ImVec2 Px(float x, float y) const;
    void Corners(const Widget::Rect& r, ImVec2& min, ImVec2& max) const;
    static ImU32 Color(glm::vec4 c, float alpha = 1.0f);

  private:
    float S(float layoutUnits) const { return layoutUnits * box_.scale; }
    void Crosshair(ImVec2 min, ImVec2 max, glm::vec4 c);
    void Scope(ImVec2 min, ImVec2 max, glm::vec4 c);
    void Vignette(ImVec2 min, ImVec2 max, glm::vec4 c);
    void Lock(ImVec2 min, ImVec2 max, glm::vec4 c);
    void Pointer(ImVec2 min, ImVec2 max, glm::vec4 c);
    void Card(ImVec2 min, ImVec2 max, glm::vec4 c);
    void Coin(ImVec2 min, ImVec2 max, glm::vec4 c);
    void Tick(ImVec2 min, ImVec2 max, glm::vec4 c);
    void Outline(ImVec2 min, ImVec2 max, glm::vec4 c, float thickness, float fillAlpha);
    void Plain(ImVec2 min, ImVec2 max, glm::vec4 c, bool wholeScreen);

    ImDrawList& list_;
    const Letterbox& box_;
    const UiFonts& fonts_;
};
