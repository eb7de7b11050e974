#pragma once
#include <string>

#include "platform/core/StaticState.h"

// Run-time flags shared with the ad system.
class Constantss {
  public:
    static inline std::string adsRemoteConfigStatus = "1";  // ads load only while not "0"
    static inline bool isAdPlaying = false;                 // a full-screen ad is open
    static inline bool isGamePaused = false;
    static inline bool showInterstitial = true;

  private:
    static inline StaticReset reset_{[] {
        adsRemoteConfigStatus = "1";
        isAdPlaying = false;
        isGamePaused = false;
        showInterstitial = true;
    }};
};
