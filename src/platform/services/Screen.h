#pragma once
#include "platform/core/StaticState.h"

// Values for Screen::sleepTimeout.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The window: its size in pixels, and whether the display may sleep.
class Screen {
  public:
    static inline int width = 1280;
    static inline int height = 720;
    static inline int sleepTimeout = SleepTimeout::SystemSetting;  // or seconds

  private:
    static inline StaticReset reset_{[] {
        width = 1280;
        height = 720;
        sleepTimeout = SleepTimeout::SystemSetting;
    }};
};

enum class CursorLockMode { None, Locked, Confined };

// The mouse pointer: locked to the window centre while aiming, free in menus.
class Cursor {
  public:
    static inline CursorLockMode lockState = CursorLockMode::None;
    static inline bool visible = true;

  private:
    static inline StaticReset reset_{[] {
        lockState = CursorLockMode::None;
        visible = true;
    }};
};

class QualitySettings {
  public:
    static inline int vSyncCount = 1;  // 0: no vsync; n: wait for every n-th refresh

  private:
    static inline StaticReset reset_{[] { vSyncCount = 1; }};
};
