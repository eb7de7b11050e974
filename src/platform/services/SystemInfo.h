#pragma once
#include <string>

#include "platform/core/StaticState.h"

// The machine the game runs on.
class SystemInfo {
  public:
    // Physical memory in MB, or what --memory-mb asked for.
    static int systemMemorySize();
    // Pretends the machine has this much memory; zero or less means the real amount.
    static void SetSystemMemorySize(int mb) { memoryOverrideMb_ = mb > 0 ? mb : 0; }
    // "Vendor Product" from the firmware tables, or the processor architecture.
    static const std::string& deviceModel();

  private:
    static inline int memoryOverrideMb_ = 0;
    static inline StaticReset reset_{[] { memoryOverrideMb_ = 0; }};
};
