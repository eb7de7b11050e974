/*
 * Bakes a typeface into an ImGui atlas at a fixed ladder of sizes and draws text that shrinks
 * until it fits a box. Load fills fonts_; after that Draw picks a baked font through For, has
 * Layout wrap the text at that size, and repeats both a little smaller while the block does not
 * fit. The font pointers belong to the atlas, but the file's bytes stay in data_, so this object
 * has to live as long as the atlas may build.
 */
#include "platform/window/UiFonts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Debug.h"

namespace {

// Enough steps that a size is never scaled far from the one it was baked at;
// above the last one text is scaled up.
constexpr float kBakedSizes[] = {14, 18, 24, 32, 44, 60, 80};
constexpr float kLargeFrom = 40;

// Latin with its punctuation, arrows, shapes, stars, card suits and ticks; the
// large sizes (titles) only Latin and punctuation, which keeps the atlas at 8 MB.
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0x20AC,
                           0x20AC, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0x2605, 0x2606,
                           0x2660, 0x2667, 0x2713, 0x2718, 0};
const ImWchar kLargeGlyphs[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0};

// Compares the first four bytes with known font signatures. One signature contains zero bytes, so
// memcmp over a fixed length is needed where a string compare would stop early. A match does not
// promise that the font bakes; Load checks that on its own.
bool LooksLikeTrueType(const std::vector<char>& data) {
    if (data.size() < 12) return false;
    static const char* const kTags[] = {"\x00\x01\x00\x00", "true", "OTTO", "ttcf"};
    for (const char* tag : kTags)
        if (std::memcmp(data.data(), tag, 4) == 0) return true;
    return false;
}

}  // namespace

void UiFonts::Load(ImFontAtlas& atlas, const std::string& file) {
    fonts_.clear();
    // The atlas is cleared before data_ is refilled, since fonts added by an earlier Load still
    // refer to the old buffer.
    atlas.Clear();
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string problem;
    if (!in.is_open())
        problem = "cannot be read";
    else if (!LooksLikeTrueType(data_))
        problem = "is not a TrueType font";
    if (problem.empty()) {
        for (float size : kBakedSizes) {
            ImFontConfig config;
            // The bytes stay owned by data_; otherwise the atlas would free them, and once for
            // each size.
            config.FontDataOwnedByAtlas = false;
            // Large sizes are sharp enough without horizontal oversampling.
            config.OversampleH = size >= kLargeFrom ? 1 : 2;
            config.OversampleV = 1;
            config.PixelSnapH = true;
            if (ImFont* font = atlas.AddFontFromMemoryTTF(
                    data_.data(), static_cast<int>(data_.size()), size, &config,
                    size >= kLargeFrom ? kLargeGlyphs : kGlyphs))
                fonts_.push_back(font);
        }
        // One missing size counts as failure, and the atlas is emptied so that the default font
        // does not join a half-filled one.
        if (fonts_.size() != std::size(kBakedSizes) || !atlas.Build()) {
            problem = "could not be baked";
            fonts_.clear();
            atlas.Clear();
        }
    }
    fallback_ = !problem.empty();
    if (fallback_) {
        Debug::Warn("ui: the font " + file + " " + problem +
                    "; drawing text with the default font");
        // A single entry is enough: For returns it for any size and the text is scaled from it.
        fonts_.push_back(atlas.AddFontDefault());
        atlas.Build();
    }
}

// A request for 20 gets the font baked at 24, and one for 100 gets the 80, scaled up. The search
// relies on fonts_ being in ascending order.
ImFont* UiFonts::For(float pixels) const {
    if (fonts_.empty()) return nullptr;
    // The smallest baked size at least as big: scaled down, text stays crisp.
    for (ImFont* font : fonts_)
        if (font->FontSize >= pixels) return font;
    return fonts_.back();
}

bool UiFonts::Layout(ImFont* font, float pixels, std::string_view text, float width,
                     std::vector<Line>& lines) const {
    lines.clear();
    const float scale = pixels / font->FontSize;
    bool fitted = true;
    const char* s = text.data();
    const char* end = text.data() + text.size();
    // The test is <= so that text ending in a newline yields one more, empty line: "a\n" gives
    // two.
    while (s <= end) {
        const char* paragraphEnd = std::find(s, end, '\n');
        const char* p = s;
        do {
            const char* lineEnd = p < paragraphEnd
                                      ? font->CalcWordWrapPositionA(scale, p, paragraphEnd, width)
                                      : paragraphEnd;
            // In a box narrower than one character the wrap may not move at all, and the loop
            // would never end.
            if (lineEnd == p && p < paragraphEnd) {
                // Always make progress, by a whole character.
                ++lineEnd;
                while (lineEnd < paragraphEnd && (*lineEnd & 0xC0) == 0x80) ++lineEnd;
            }
            // A line ending inside a word means the word was wider than the box.
            if (lineEnd < paragraphEnd && *lineEnd != ' ' && lineEnd[-1] != ' ') fitted = false;
            const char* trimmed = lineEnd;
            while (trimmed > p && trimmed[-1] == ' ') --trimmed;
            const float w = font->CalcTextSizeA(pixels, 1e9f, 0.0f, p, trimmed).x;
            if (w > width + 0.5f) fitted = false;
            // Lines point into text instead of copying it, so they are valid only as long as the
            // caller's text.
            lines.push_back({p, trimmed, w});
            p = lineEnd;
            while (p < paragraphEnd && *p == ' ') ++p;
        } while (p < paragraphEnd);
        if (paragraphEnd == end) break;
        s = paragraphEnd + 1;
    }
    return fitted;
}

void UiFonts::Draw(ImDrawList& list, std::string_view text, ImVec2 min, ImVec2 max,
                   const Style& style) const {
    const float width = max.x - min.x, height = max.y - min.y;
    if (text.empty() || !(width > 0) || !(height > 0) || !(style.pixels > 0)) return;
    float pixels = std::max(style.pixels, 1.0f);
    ImFont* font = nullptr;
    std::vector<Line> lines;
    // Shrinks until the block fits the box, words whole.
    for (;;) {
        font = For(pixels);
        if (!font) return;
        const bool fitted = Layout(font, pixels, text, width, lines);
        const float blockHeight = pixels * static_cast<float>(lines.size());
        // From 24 with a floor of 9 the sizes run 24, 21.6, 19.4 and so on, reaching 9 after ten
        // steps. At the floor the text is drawn even if it still overflows.
        if ((fitted && blockHeight <= height + 0.5f) || pixels <= style.minPixels) break;
        pixels = std::max(style.minPixels, pixels * 0.9f);
    }
    const float lineHeight = pixels;
    float y = min.y + (height - lineHeight * static_cast<float>(lines.size())) * 0.5f;
    const float shadowOffset = std::max(1.0f, pixels / 18.0f);
    // Only the alpha bits are set, which makes the shadow black; at three fifths of the text's
    // alpha, 255 becomes 153.
    const ImU32 shadow = (((style.color >> IM_COL32_A_SHIFT) & 0xFF) * 3 / 5) << IM_COL32_A_SHIFT;
    for (const Line& line : lines) {
        float x = min.x;
        if (style.align == Align::Centre) x += (width - line.width) * 0.5f;
        if (style.align == Align::Right) x += width - line.width;
        const ImVec2 at(std::round(x), std::round(y));
        if (style.shadow)
            list.AddText(font, pixels, ImVec2(at.x + shadowOffset, at.y + shadowOffset), shadow,
                         line.begin, line.end);
        list.AddText(font, pixels, at, style.color, line.begin, line.end);
        y += lineHeight;
    }
}
