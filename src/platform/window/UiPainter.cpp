/*
 * Turns interface widgets into ImGui shapes, with Corners and S converting rectangles and lengths
 * from layout units to window pixels. Each Paint method first drops a rectangle that is not
 * finite, then adds its shapes or text to the one draw list they share. PaintImage chooses a
 * private drawing method from the sprite's name, and text goes on to UiFonts::Draw. Within a
 * method the order of calls matters, because later shapes cover earlier ones: shadows go first,
 * then faces, then rims. Nothing is remembered between calls, so hover and press states come in as
 * arguments.
 */
#include "platform/window/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/window/UiFonts.h"

namespace {

constexpr float kPi = 3.14159265f;

// The game's accent: buttons, slider fills.
constexpr glm::vec4 kAccent{0.91f, 0.56f, 0.13f, 1.0f};
constexpr glm::vec4 kAccentEdge{0.47f, 0.26f, 0.04f, 1.0f};
constexpr glm::vec4 kIdle{0.40f, 0.41f, 0.40f, 0.92f};

// by is the share of the way to go: 0.5 turns a channel of 0.4 into 0.7, and -0.5 turns it into
// 0.2. Alpha is left as it was.
glm::vec4 Shade(glm::vec4 c, float by) {
    // by > 0 towards white, < 0 towards black.
    const glm::vec4 towards = by > 0 ? glm::vec4(1.0f) : glm::vec4(0.0f);
    const float t = std::abs(by);
    return {c.x + (towards.x - c.x) * t, c.y + (towards.y - c.y) * t, c.z + (towards.z - c.z) * t,
            c.w};
}

// One NaN or infinite coordinate would spoil every vertex made from it, so this is tested before
// anything is converted.
bool Finite(const Widget::Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

bool CoversScreen(const Widget::Rect& r) {
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= Letterbox::kWidth &&
           r.y + r.h >= Letterbox::kHeight;
}

}  // namespace

// Each channel is clamped and then rounded, so 0.5 becomes 128 and 1.7 becomes 255. NaN needs its
// own test, as it would pass through the clamp and has no whole number to round to. Alpha is
// multiplied before the clamp, so a factor above 1 saturates instead of wrapping.
ImU32 UiPainter::Color(glm::vec4 c, float alpha) {
    auto channel = [](float v) {
        if (!std::isfinite(v)) return 0;
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(channel(c.x), channel(c.y), channel(c.z), channel(c.w * alpha));
}

ImVec2 UiPainter::Px(float x, float y) const {
    const glm::vec2 p = box_.ToWindow({x, y});
    return {p.x, p.y};
}

void UiPainter::Corners(const Widget::Rect& r, ImVec2& min, ImVec2& max) const {
    min = Px(r.x, r.y);
    max = Px(r.x + r.w, r.y + r.h);
}

// A filled image is a bar and ignores its sprite. Otherwise the sprite's name picks the shape, and
// a name not listed ends up in Plain. An image without a name is taken for the flash of a hit only
// when it covers the screen, is mostly red and is partly see-through.
void UiPainter::PaintImage(const Image& image) {
    if (!Finite(image.rect) || image.rect.w <= 0 || image.rect.h <= 0) return;
    ImVec2 min, max;
    Corners(image.rect, min, max);
    const glm::vec4 c = image.color;
    if (image.filled) {
        // A bar from the left; the part not yet filled is not drawn.
        const float amount =
            std::isfinite(image.fillAmount) ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 0.0f;
        if (amount <= 0.0f) return;
        // Only the right edge moves: a bar 200 pixels wide at 0.25 ends 50 pixels from its left.
        max.x = min.x + (max.x - min.x) * amount;
        list_.AddRectFilled(min, max, Color(c), std::min(S(6), (max.y - min.y) * 0.5f));
        return;
    }
    const std::string& sprite = image.sprite;
    if (sprite == "crosshair")
        Crosshair(min, max, c);
    else if (sprite == "scope")
        Scope(min, max, c);
    else if (sprite == "lock")
        Lock(min, max, c);
    else if (sprite == "hand")
        Pointer(min, max, c);
    else if (sprite == "card")
        Card(min, max, c);
    else if (sprite == "coin")
        Coin(min, max, c);
    else if (sprite == "tick")
        Tick(min, max, c);
    else if (sprite == "highlight")
        Outline(min, max, c, S(5), 0.35f);
    else if (sprite == "current_level" || sprite == "frame")
        Outline(min, max, c, S(3), 0.0f);
    else if (sprite == "hit_effect" || (sprite.empty() && CoversScreen(image.rect) && c.x > 0.5f &&
                                        c.y < 0.3f && c.z < 0.3f && c.w < 1.0f))
        Vignette(min, max, c);  // the red flash of a hit
    else
        Plain(min, max, c, CoversScreen(image.rect));
}

void UiPainter::Plain(ImVec2 min, ImVec2 max, glm::vec4 c, bool wholeScreen) {
    if (wholeScreen) {
        list_.AddRectFilled(min, max, Color(c));
        return;
    }
    // The cap of a quarter of the shorter side keeps small rectangles from turning into pills: one
    // 20 pixels high is rounded by 5 at most.
    const float rounding = std::min(S(12), std::min(max.x - min.x, max.y - min.y) * 0.25f);
    // A dark see-through panel is a dialog: nearly opaque, so the buttons
    // under it do not show through, with a faint rim to stand out.
    const float luma = 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
    // The weights add up to 1, so luma runs from 0 to 1 with the colour. Black at alpha 0.6 passes
    // as a dialog and is raised to 0.95; at 0.3 or less it stays a light tint, and at 1 it is a
    // plain opaque panel without a rim.
    const bool dialog = luma < 0.25f && c.w < 1.0f && c.w > 0.3f;
    if (dialog) c.w = std::max(c.w, 0.95f);
    list_.AddRectFilled(min, max, Color(c), rounding);
    if (dialog)
        list_.AddRect(min, max, IM_COL32(255, 255, 255, 40), rounding, 0, std::max(1.0f, S(1.5f)));
}

// A dialog's face: opaque, rounded, with a soft shadow under it and a faint
// rim, so it stands clear of the dimmed screen behind.
void UiPainter::Card(ImVec2 min, ImVec2 max, glm::vec4 c) {
    const float rounding = std::min(S(16), std::min(max.x - min.x, max.y - min.y) * 0.25f);
    // Largest and faintest first: the layers grow by 12, 8 and 4 units with alpha 30, 45 and 60,
    // and where they overlap the shadow deepens towards the card. Each starts a little below the
    // card's top and reaches past its bottom, as if lit from above.
    for (int i = 3; i >= 1; --i) {
        const float grow = S(4.0f * static_cast<float>(i));
        list_.AddRectFilled(ImVec2(min.x - grow * 0.5f, min.y + grow * 0.25f),
                            ImVec2(max.x + grow * 0.5f, max.y + grow),
                            IM_COL32(0, 0, 0, 30 + 15 * (3 - i)), rounding + grow);
    }
    list_.AddRectFilled(min, max, Color(c), rounding);
    list_.AddRectFilled(min, ImVec2(max.x, min.y + std::min(S(48), (max.y - min.y) * 0.3f)),
                        IM_COL32(255, 255, 255, 14), rounding, ImDrawFlags_RoundCornersTop);
    list_.AddRect(min, max, IM_COL32(255, 255, 255, 60), rounding, 0, std::max(1.0f, S(1.5f)));
}

// A gold coin: a darker rim, a raised face and a stamped bar across it.
void UiPainter::Coin(ImVec2 min, ImVec2 max, glm::vec4 c) {
    const ImVec2 mid((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float r = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    if (r <= 0) return;
    // Each size is a share of r, so the coin keeps its proportions in a box of any size; only the
    // ring's width has a floor, of one pixel. The face at 0.82 r leaves 0.18 r of the darker rim
    // showing.
    list_.AddCircleFilled(ImVec2(mid.x, mid.y + r * 0.08f), r, IM_COL32(0, 0, 0, 70), 32);
    list_.AddCircleFilled(mid, r, Color(Shade(c, -0.35f)), 32);
    list_.AddCircleFilled(mid, r * 0.82f, Color(c), 32);
    list_.AddCircle(mid, r * 0.62f, Color(Shade(c, -0.25f)), 32, std::max(1.0f, r * 0.1f));
    list_.AddRectFilled(ImVec2(mid.x - r * 0.1f, mid.y - r * 0.38f),
                        ImVec2(mid.x + r * 0.1f, mid.y + r * 0.38f), Color(Shade(c, -0.25f)),
                        r * 0.05f);
    list_.AddCircleFilled(ImVec2(mid.x - r * 0.35f, mid.y - r * 0.38f), r * 0.14f,
                          IM_COL32(255, 255, 255, 110), 12);
}

// A check mark in a filled circle: a day claimed, a choice that is on.
void UiPainter::Tick(ImVec2 min, ImVec2 max, glm::vec4 c) {
    const ImVec2 mid((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float r = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    if (r <= 0) return;
    list_.AddCircleFilled(mid, r, Color(c), 32);
    list_.AddCircle(mid, r, IM_COL32(0, 0, 0, 90), 32, std::max(1.0f, r * 0.08f));
    // Down the short stroke, then up the long one; y grows downwards, so the point with the
    // largest y is the foot of the mark.
    const ImVec2 mark[] = {{mid.x - r * 0.45f, mid.y + r * 0.02f},
                           {mid.x - r * 0.12f, mid.y + r * 0.35f},
                           {mid.x + r * 0.48f, mid.y - r * 0.32f}};
    list_.AddPolyline(mark, 3, IM_COL32(255, 255, 255, 255), 0, std::max(2.0f, r * 0.2f));
}

// A fillAlpha of 0 leaves the inside empty. The line is stronger than the colour asks for: alpha
// 0.5 becomes 0.9, and from about 0.56 on it is opaque.
void UiPainter::Outline(ImVec2 min, ImVec2 max, glm::vec4 c, float thickness, float fillAlpha) {
    const float rounding = std::min(S(12), std::min(max.x - min.x, max.y - min.y) * 0.25f);
    if (fillAlpha > 0) list_.AddRectFilled(min, max, Color(c, fillAlpha), rounding);
    // A stroke is centred on its path, so the path moves in by half the thickness to keep the line
    // inside the box: a stroke of 6 on a box starting at 100 covers 100 to 106.
    const float inset = thickness * 0.5f;
    list_.AddRect(ImVec2(min.x + inset, min.y + inset), ImVec2(max.x - inset, max.y - inset),
                  Color({c.x, c.y, c.z, std::min(1.0f, c.w * 1.8f)}), rounding, 0, thickness);
}

void UiPainter::Crosshair(ImVec2 min, ImVec2 max, glm::vec4 c) {
    const ImVec2 mid((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float half = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    const float gap = half * 0.3f, reach = half * 0.95f;
    const float thick = std::max(2.0f, S(2.5f));
    // The rim fades along with the colour, so a half-transparent crosshair gets a rim of alpha 55
    // and not a solid outline.
    const ImU32 shadow = IM_COL32(0, 0, 0, static_cast<int>(110 * std::clamp(c.w, 0.0f, 1.0f)));
    const ImU32 ink = Color(c);
    const ImVec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // A dark rim under the colour, so it shows on sky and on snow alike.
    for (int pass = 0; pass < 2; ++pass)
        for (const ImVec2& d : dirs)
            list_.AddLine(ImVec2(mid.x + d.x * gap, mid.y + d.y * gap),
                          ImVec2(mid.x + d.x * reach, mid.y + d.y * reach),
                          pass == 0 ? shadow : ink, pass == 0 ? thick + 2.0f : thick);
    list_.AddCircleFilled(mid, thick * 0.5f + 1.0f, shadow);
    list_.AddCircleFilled(mid, thick * 0.5f, ink);
}

void UiPainter::Scope(ImVec2 min, ImVec2 max, glm::vec4 c) {
    const ImVec2 mid((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float w = max.x - min.x, h = max.y - min.y;
    const float r = std::min(w, h) * 0.48f;
    // The full diagonal is twice the distance from the middle to a corner. The ring's outer edge
    // is made of straight pieces that cut inside the circle, and this keeps them well beyond the
    // corners; the clip rectangle trims the rest.
    const float far = std::sqrt(w * w + h * h);
    const ImU32 outside = Color({c.x * 0.4f, c.y * 0.4f, c.z * 0.4f, 1.0f});
    list_.PushClipRect(min, max, true);
    // Everything outside the lens, as a ring of quads out past the corners.
    constexpr int kSegments = 128;
    // Without edge smoothing, or each quad's fringe shows as a faint spoke.
    const ImDrawListFlags flags = list_.Flags;
    list_.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / kSegments;
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / kSegments;
        const ImVec2 quad[] = {
            {mid.x + std::cos(a0) * r, mid.y + std::sin(a0) * r},
            {mid.x + std::cos(a0) * far, mid.y + std::sin(a0) * far},
            {mid.x + std::cos(a1) * far, mid.y + std::sin(a1) * far},
            {mid.x + std::cos(a1) * r, mid.y + std::sin(a1) * r},
        };
        list_.AddConvexPolyFilled(quad, 4, outside);
    }
    // Put back before the next shape, since the list is shared and the circles below want their
    // smooth edges.
    list_.Flags = flags;
    // The lens's dark edge, then the reticle: thin lines through the middle,
    // thick posts from the rim in, and marks along the lines.
    list_.AddCircle(mid, r - S(6), IM_COL32(0, 0, 0, 150), kSegments, S(12));
    list_.AddCircle(mid, r - S(14), IM_COL32(0, 0, 0, 60), kSegments, S(6));
    const ImU32 ink = IM_COL32(10, 10, 10, 235);
    const float thin = std::max(1.0f, S(1.5f)), post = std::max(3.0f, S(7));
    list_.AddLine(ImVec2(mid.x - r, mid.y), ImVec2(mid.x + r, mid.y), ink, thin);
    list_.AddLine(ImVec2(mid.x, mid.y - r), ImVec2(mid.x, mid.y + r), ink, thin);
    const float postFrom = r * 0.45f;
    list_.AddLine(ImVec2(mid.x - r, mid.y), ImVec2(mid.x - postFrom, mid.y), ink, post);
    list_.AddLine(ImVec2(mid.x + postFrom, mid.y), ImVec2(mid.x + r, mid.y), ink, post);
    list_.AddLine(ImVec2(mid.x, mid.y + postFrom), ImVec2(mid.x, mid.y + r), ink, post);
    // The marks divide the thin part of each line in five: with postFrom at 100 they sit at 20,
    // 40, 60 and 80, and the post begins where the fifth would be. Upwards there are neither marks
    // nor a post.
    for (int k = 1; k <= 4; ++k) {
        const float d = postFrom * static_cast<float>(k) / 5.0f, m = S(5);
        list_.AddLine(ImVec2(mid.x + d, mid.y - m), ImVec2(mid.x + d, mid.y + m), ink, thin);
        list_.AddLine(ImVec2(mid.x - d, mid.y - m), ImVec2(mid.x - d, mid.y + m), ink, thin);
        list_.AddLine(ImVec2(mid.x - m, mid.y + d), ImVec2(mid.x + m, mid.y + d), ink, thin);
    }
    list_.AddCircleFilled(mid, std::max(1.5f, S(2.5f)), IM_COL32(200, 30, 20, 230));
    list_.PopClipRect();
}

void UiPainter::Vignette(ImVec2 min, ImVec2 max, glm::vec4 c) {
    const float w = max.x - min.x, h = max.y - min.y;
    const float band = std::min(w, h) * 0.3f;
    // clear keeps the red, green and blue of the colour at alpha 0, so the bands fade out without
    // a shift in hue. edge raises the alpha by a quarter, and Color caps it.
    const ImU32 edge = Color(c, 1.25f), clear = Color(c, 0.0f);
    list_.AddRectFilled(min, max, Color(c, 0.3f));
    // The four colours go clockwise from the upper left corner. The bands overlap in the corners
    // of the screen, where the tint is strongest.
    list_.AddRectFilledMultiColor(min, ImVec2(max.x, min.y + band), edge, edge, clear, clear);
    list_.AddRectFilledMultiColor(ImVec2(min.x, max.y - band), max, clear, clear, edge, edge);
    list_.AddRectFilledMultiColor(min, ImVec2(min.x + band, max.y), edge, clear, clear, edge);
    list_.AddRectFilledMultiColor(ImVec2(max.x - band, min.y), max, clear, edge, edge, clear);
}

// The hint that points at a control to its right: an arrow with a dark rim.
void UiPainter::Pointer(ImVec2 min, ImVec2 max, glm::vec4 c) {
    const float w = max.x - min.x, h = max.y - min.y;
    const ImVec2 tip(max.x, min.y + h * 0.5f);
    // The points run round the outline from the shaft's upper left, and the fills below pick them
    // by index: 0 and 5 are opposite corners of the shaft, while 2, the tip and 4 make the head.
    const ImVec2 arrow[] = {
        {min.x, min.y + h * 0.35f},           {min.x + w * 0.5f, min.y + h * 0.35f},
        {min.x + w * 0.5f, min.y + h * 0.1f}, tip,
        {min.x + w * 0.5f, min.y + h * 0.9f}, {min.x + w * 0.5f, min.y + h * 0.65f},
        {min.x, min.y + h * 0.65f},
    };
    // Concave as a whole: the shaft and the head are filled apart.
    list_.AddRectFilled(arrow[0], arrow[5], Color(c));
    list_.AddTriangleFilled(arrow[2], tip, arrow[4], Color(c));
    list_.AddPolyline(arrow, 7, IM_COL32(0, 0, 0, 170), ImDrawFlags_Closed, std::max(1.0f, S(2)));
}

void UiPainter::Lock(ImVec2 min, ImVec2 max, glm::vec4 c) {
    const float rounding = std::min(S(12), std::min(max.x - min.x, max.y - min.y) * 0.25f);
    list_.AddRectFilled(min, max, Color(c), rounding);
    // A padlock above the middle, where the caption of what it locks is not.
    const float s = std::min(max.x - min.x, max.y - min.y) * 0.26f;
    const ImVec2 mid((min.x + max.x) * 0.5f, min.y + (max.y - min.y) * 0.28f);
    const ImU32 ink = IM_COL32(245, 240, 225, 235);
    const ImVec2 bodyMin(mid.x - s * 0.5f, mid.y - s * 0.05f);
    const ImVec2 bodyMax(mid.x + s * 0.5f, mid.y + s * 0.6f);
    // The angles from pi to 2 pi are the upper half of a circle, as y grows downwards. Its centre
    // lies on the body's top edge, so both ends of the shackle meet the body, which is drawn after
    // it.
    list_.PathArcTo(ImVec2(mid.x, bodyMin.y), s * 0.3f, kPi, 2 * kPi, 16);
    list_.PathStroke(ink, 0, s * 0.12f);
    list_.AddRectFilled(bodyMin, bodyMax, ink, s * 0.1f);
    list_.AddCircleFilled(ImVec2(mid.x, mid.y + s * 0.22f), s * 0.08f, IM_COL32(40, 35, 30, 255));
}

void UiPainter::PaintText(const Text& text, float dim) {
    if (!Finite(text.rect) || text.text.empty()) return;
    ImVec2 min, max;
    Corners(text.rect, min, max);
    UiFonts::Style style;
    style.pixels = S(static_cast<float>(std::clamp(text.fontSize, 1, 400)));
    // The floor is 9 layout units, at least 8 pixels, but not above the wanted size: text asked
    // for at 6 pixels starts at 6 and stays there.
    style.minPixels = std::min(style.pixels, std::max(8.0f, S(9)));
    style.color = Color(text.color, dim);
    style.align = text.alignment == Text::Alignment::Left    ? UiFonts::Align::Left
                  : text.alignment == Text::Alignment::Right ? UiFonts::Align::Right
                                                             : UiFonts::Align::Centre;
    // A little in from the edges, as a caption sits inside its button.
    const float pad = std::min(S(6), (max.x - min.x) * 0.1f);
    fonts_.Draw(list_, text.text, ImVec2(min.x + pad, min.y), ImVec2(max.x - pad, max.y), style);
}

void UiPainter::PaintButton(const Button& button, bool hovered, bool pressed) {
    if (!Finite(button.rect) || button.rect.w <= 0 || button.rect.h <= 0) return;
    ImVec2 min, max;
    Corners(button.rect, min, max);
    const float rounding = std::min(S(14), (max.y - min.y) * 0.3f);
    glm::vec4 face = kAccent;
    // The first match wins: a button that cannot be used stays grey under the pointer, and a
    // pressed one is dark although it may be hovered too.
    if (!button.interactable)
        face = kIdle;
    else if (pressed)
        face = Shade(kAccent, -0.22f);
    else if (hovered)
        face = Shade(kAccent, 0.18f);
    // The face itself stays put; the shorter shadow is what makes a pressed button look pushed in.
    const float drop = pressed ? S(1) : S(4);
    list_.AddRectFilled(ImVec2(min.x, min.y + drop), ImVec2(max.x, max.y + drop),
                        IM_COL32(0, 0, 0, 90), rounding);
    list_.AddRectFilled(min, max, Color(face), rounding);
    // A lighter top half, as if lit from above.
    list_.AddRectFilled(min, ImVec2(max.x, (min.y + max.y) * 0.5f), IM_COL32(255, 255, 255, 28),
                        rounding, ImDrawFlags_RoundCornersTop);
    const glm::vec4 edge = button.interactable ? kAccentEdge : Shade(kIdle, -0.4f);
    list_.AddRect(min, max, Color(edge), rounding, 0, std::max(1.0f, S(2)));
}

void UiPainter::PaintSlider(const Slider& slider) {
    if (!Finite(slider.rect) || slider.rect.w <= 0 || slider.rect.h <= 0) return;
    ImVec2 min, max;
    Corners(slider.rect, min, max);
    // A slider taller than it is wide fills from the bottom up, any other from left to right; a
    // square one counts as horizontal.
    const bool vertical = slider.rect.h > slider.rect.w;
    const float t = slider.normalizedValue();
    const float across = vertical ? max.x - min.x : max.y - min.y;
    const float track = std::clamp(across * 0.3f, 3.0f, S(12));
    const ImVec2 mid((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    ImVec2 a, b, fillEnd, knob;
    if (vertical) {
        a = ImVec2(mid.x - track * 0.5f, min.y);
        b = ImVec2(mid.x + track * 0.5f, max.y);
        // Window y grows downwards, so the value is measured from the bottom: on a track from 100
        // to 300, 0.25 puts the knob at 250.
        knob = ImVec2(mid.x, max.y - (max.y - min.y) * t);
        fillEnd = ImVec2(a.x, knob.y);
    } else {
        a = ImVec2(min.x, mid.y - track * 0.5f);
        b = ImVec2(max.x, mid.y + track * 0.5f);
        knob = ImVec2(min.x + (max.x - min.x) * t, mid.y);
        fillEnd = ImVec2(knob.x, b.y);
    }
    list_.AddRectFilled(a, b, IM_COL32(0, 0, 0, 120), track * 0.5f);
    if (vertical)
        list_.AddRectFilled(fillEnd, b, Color(kAccent), track * 0.5f);
    else
        list_.AddRectFilled(a, fillEnd, Color(kAccent), track * 0.5f);
    list_.AddRect(a, b, IM_COL32(255, 255, 255, 50), track * 0.5f);
    // A slider the player cannot move reads as a progress bar: no handle.
    if (!slider.interactable) return;
    const float radius = std::clamp(across * 0.4f, 5.0f, S(16));
    list_.AddCircleFilled(ImVec2(knob.x, knob.y + S(2)), radius, IM_COL32(0, 0, 0, 80));
    list_.AddCircleFilled(knob, radius, IM_COL32(250, 248, 240, 255));
    list_.AddCircle(knob, radius, Color(kAccentEdge), 0, std::max(1.0f, S(2)));
}

void UiPainter::PaintScrollbar(const Scrollbar& bar) {
    if (!Finite(bar.rect) || bar.rect.w <= 0 || bar.rect.h <= 0) return;
    ImVec2 min, max;
    Corners(bar.rect, min, max);
    const bool vertical = bar.rect.h > bar.rect.w;
    // The handle keeps at least a twentieth of the bar so that it stays visible; a size that is
    // not finite fills the whole bar.
    const float size = std::isfinite(bar.size) ? std::clamp(bar.size, 0.05f, 1.0f) : 1.0f;
    const float t = bar.value();
    const float rounding = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    list_.AddRectFilled(min, max, IM_COL32(0, 0, 0, 110), rounding);
    ImVec2 a = min, b = max;
    if (vertical) {
        const float len = (max.y - min.y) * size;
        // The handle travels only over the space it leaves free, which keeps it inside for values
        // from 0 to 1: on 200 pixels with size 0.25 and value 0.5 it is 50 long and starts 75 from
        // the top.
        a.y = min.y + (max.y - min.y - len) * t;
        b.y = a.y + len;
    } else {
        const float len = (max.x - min.x) * size;
        a.x = min.x + (max.x - min.x - len) * t;
        b.x = a.x + len;
    }
    list_.AddRectFilled(a, b, Color(bar.interactable ? kAccent : kIdle), rounding);
}

void UiPainter::PaintScrollView(const ScrollView& view) {
    if (!Finite(view.rect) || !view.content) return;
    // A thin strip along the bottom says where in the row the view is.
    float left = std::numeric_limits<float>::infinity(), right = -left;
    // The extent of the row is measured from the widgets under content, from the leftmost edge to
    // the rightmost. If none of them counts, width comes out as minus infinity and the test after
    // the loop returns.
    for (Widget* w : view.content->GetComponentsInChildren<Widget>()) {
        if (!Finite(w->rect) || w->rect.w <= 0) continue;
        left = std::min(left, w->rect.x);
        right = std::max(right, w->rect.x + w->rect.w);
    }
    const float width = right - left;
    if (!(width > view.rect.w)) return;
    ImVec2 min, max;
    Corners(view.rect, min, max);
    const float inset = S(16), thick = std::max(3.0f, S(5));
    const ImVec2 a(min.x + inset, max.y - inset * 0.5f - thick);
    const ImVec2 b(max.x - inset, max.y - inset * 0.5f);
    // The bright part is to the strip as the view is to the row: 600 units of 1800 give a third.
    // It then moves over the remaining two thirds, so at position 1 it ends flush with the strip.
    const float len = (b.x - a.x) * view.rect.w / width;
    const float x = a.x + (b.x - a.x - len) * view.horizontalNormalizedPosition();
    list_.AddRectFilled(a, b, IM_COL32(255, 255, 255, 35), thick * 0.5f);
    list_.AddRectFilled(ImVec2(x, a.y), ImVec2(x + len, b.y), IM_COL32(255, 255, 255, 150),
                        thick * 0.5f);
}
