/*
 * Samples a square height grid at a local point by blending the four surrounding samples; a
 * malformed grid or a non-finite point gives height 0.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

float HeightField::HeightAt(float x, float z) const {
    const int n = samples;
    if (n < 2 || heights.size() < static_cast<size_t>(n) * static_cast<size_t>(n) ||
        !(extent > 0) || !std::isfinite(x) || !std::isfinite(z))
        return 0.0f;
    const float step = extent / static_cast<float>(n - 1);
    const float fx = std::clamp((x + extent * 0.5f) / step, 0.0f, static_cast<float>(n - 1));
    const float fz = std::clamp((z + extent * 0.5f) / step, 0.0f, static_cast<float>(n - 1));
    // The cell index stops at n - 2 so that its +1 neighbour exists: with n = 3 and fx = 2, ix is
    // 1 and tx is 1, which picks the last sample.
    const int ix = std::min(static_cast<int>(fx), n - 2);
    const int iz = std::min(static_cast<int>(fz), n - 2);
    const float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    auto at = [&](int i, int j) { return heights[static_cast<size_t>(j) * n + i]; };
    const float a = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * tx;
    const float b = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * tx;
    return a + (b - a) * tz;
}
