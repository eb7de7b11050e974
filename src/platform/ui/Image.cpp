/*
 * Stores a fill amount, testing NaN first because std::clamp passes it through.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

void Image::SetFillAmount(float amount) {
    fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}
