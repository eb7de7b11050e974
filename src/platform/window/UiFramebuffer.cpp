/*
 * Clears the current OpenGL framebuffer, or reads it back as RGBA bytes and swaps the rows end for
 * end so that the top one comes first.
 */
#include "platform/window/UiFramebuffer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace UiFramebuffer {

void Clear(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<std::uint8_t> Read(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run from the bottom.
    std::vector<std::uint8_t> line(row);
    // Swaps rows in pairs from both ends; with an odd height the middle row stays where it is, so
    // 5 rows take 2 swaps.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + row * static_cast<size_t>(y);
        std::uint8_t* b = pixels.data() + row * static_cast<size_t>(height - 1 - y);
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return pixels;
}

}  // namespace UiFramebuffer
