#pragma once
#include "platform/core/Component.h"

// The free-hunting reload panel's video button: a rewarded video instead of
// the 500 coins. Watched to the end, it grants what the coins buy, once the ad
// has left the screen (the game under it stays frozen until then). Without a
// loaded video nothing is granted, and the next one is asked for.
class RefillVideo : public Component {
  public:
    // After LevelManager::show_video_ad, which notes the request.
    void Watch();
    void Update() override;

  private:
    bool earned_ = false;  // the video paid; the grant waits for the ad to close
};
