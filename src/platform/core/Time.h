#pragma once
#include "platform/core/StaticState.h"

// Frame time. The time scale is applied in one place, at the start of a frame:
// deltaTime = unscaledDeltaTime * timeScale.
class Time {
  public:
    static inline float timeScale = 1.0f;  // 0 freezes game time

    static double deltaTime() { return deltaTime_; }
    static double unscaledDeltaTime() { return unscaledDeltaTime_; }
    static double time() { return time_; }  // scaled game time since start
    static double realtimeSinceStartup() { return realtime_; }
    static long frameCount() { return frameCount_; }

  private:
    friend class World;
    static inline double deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, realtime_ = 0;
    static inline long frameCount_ = 0;
    static inline StaticReset reset_{[] {
        timeScale = 1.0f;
        deltaTime_ = unscaledDeltaTime_ = time_ = realtime_ = 0;
        frameCount_ = 0;
    }};
};
