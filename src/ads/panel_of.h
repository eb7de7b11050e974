#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class ShowAds;

// A panel's controls that take the banners of another object off the screen
// while the panel is up, and bring them back.
class panel_of : public Component {
  public:
    Ref<GameObject> panel_;
    Ref<GameObject> ads_to_off;  // carries the ShowAds switched off and on

    void References(RefVisitor& v) override;

    void panel_off();
    void ads_off();  // hides its banners and keeps them hidden while off
    void ads_on();

  private:
    ShowAds* Trigger(const char* operation) const;
};
