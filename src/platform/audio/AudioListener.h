#pragma once
#include "platform/core/Component.h"
#include "platform/core/StaticState.h"

// The ears of the scene (one, on the camera) and the master controls of all sound.
class AudioListener : public Component {
  public:
    // Paused sound is silent and does not advance; sounds started meanwhile are
    // still logged, marked paused.
    static inline bool pause = false;

    static float volume() { return volume_; }
    static void SetVolume(float v);  // clamped to [0, 1]; NaN keeps the old value

  private:
    static inline float volume_ = 1.0f;
    static inline StaticReset reset_{[] {
        pause = false;
        volume_ = 1.0f;
    }};
};
