#pragma once
#include <cstdint>
#include <vector>

// The bound framebuffer for tests and captures: cleared to one colour, and
// read back as RGBA rows from the top.
namespace UiFramebuffer {

void Clear(float r, float g, float b);
std::vector<std::uint8_t> Read(int width, int height);

}  // namespace UiFramebuffer
