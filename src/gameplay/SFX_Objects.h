#pragma once
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The level flow's sounds.
struct SFX_Objects {
    Ref<GameObject> Background_SFX;  // plays the level music while shown
    Ref<AudioSource> FXAudioSource;  // one-shot effects
    std::string LevelCompleteSFX;
    std::string LevelFailedSFX;
    Ref<GameObject> CoundDownSFX;  // the last-seconds countdown, playing while shown
};
