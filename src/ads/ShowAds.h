#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/StaticState.h"

// Ad trigger on an on-screen object: shows the configured ads while the
// object is shown. Screens switch it off to hide the banners.
class ShowAds : public Component {
  public:
    enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

    static inline std::shared_ptr<ShowAds> instance;

    bool banner = false;
    bool interstitial = false;
    bool firebase = false;
    int sceneIndex = 0;
    std::string fire_base_;
    AdPosition banner_pos = AdPosition::Bottom;
    bool OneBannerAlways = false;

    void Awake() override;

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
