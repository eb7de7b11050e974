#pragma once
#include <memory>
#include <string>

#include "ads/MediationHandler.h"
#include "platform/core/Component.h"
#include "platform/core/StaticState.h"
#include "platform/sdk/MobileAdsTypes.h"

// Ad trigger on an on-screen object: shows the configured ads each time it
// becomes active and takes the banners down when it goes. Screens switch the
// component off and on, or call hide_banner, to move banners.
class ShowAds : public Component {
  public:
    static inline std::shared_ptr<ShowAds> instance;  // the one created last; nothing reads it

    bool banner = false;        // show a banner when active
    bool interstitial = false;  // show an interstitial when active
    bool firebase = false;      // report the level's event when active
    int sceneIndex = 0;         // 0: the small banner; any other: the medium one
    std::string fire_base_;     // the event name's prefix
    AdPosition banner_pos = AdPosition::Bottom;
    bool OneBannerAlways = false;            // hiding leaves the small banner up
    Ref<MediationHandler> mediationHandler;  // found when created; may be absent

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void References(RefVisitor& v) override;

    void hide_banner();
    void show_1() {}
    void show_2() {}
    void show_3() {}

    // The reported name for a level of a set, or "" for free hunting and
    // anything that is no set.
    static std::string LevelEvent(const std::string& prefix, int mode_index, int index_envirnment,
                                  int level);

  private:
    void Deactivate();
    static inline StaticReset reset_{[] { instance.reset(); }};
};
