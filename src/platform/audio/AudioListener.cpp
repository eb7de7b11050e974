/*
 * Guards the master volume; a NaN would pass through the clamp.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

void AudioListener::SetVolume(float v) {
    if (!std::isnan(v)) volume_ = std::clamp(v, 0.0f, 1.0f);
}
