#pragma once
#include "platform/core/Component.h"

// The ad interface the screens call; the ad manager will implement it. Until
// then this stand-in only notes each request in the debug log.
class MediationHandler : public Component {
  public:
    virtual void LoadInterstitial();
    virtual void ShowInterstitial();
};
