#pragma once
#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

// The interface's typeface baked at a few pixel sizes into one ImGui atlas,
// and text laid out with it: wrapped to a width, shrunk until it fits a box.
// Without the font file it falls back to ImGui's own font, with one warning.
class UiFonts {
  public:
    // Adds the fonts to the atlas (of the current ImGui context) and builds it.
    void Load(ImFontAtlas& atlas, const std::string& file);
    bool fallback() const { return fallback_; }

    enum class Align { Left, Centre, Right };
    struct Style {
        float pixels = 24.0f;    // wanted height of a line
        float minPixels = 9.0f;  // the smallest it may shrink to
        ImU32 color = IM_COL32_WHITE;
        Align align = Align::Centre;
        bool shadow = true;
    };
    // Draws text inside [min, max]: wrapped at the box's width, the block
    // centred in its height, each line placed by align.
    void Draw(ImDrawList& list, std::string_view text, ImVec2 min, ImVec2 max,
              const Style& style) const;

  private:
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    ImFont* For(float pixels) const;
    // Lines of text at this size wrapped to width; whether every word fitted.
    bool Layout(ImFont* font, float pixels, std::string_view text, float width,
                std::vector<Line>& lines) const;

    std::vector<ImFont*> fonts_;  // by baked size, smallest first
    std::vector<char> data_;      // the file, read by the atlas while it builds
    bool fallback_ = false;
};
