#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdBannerView.h"
#include "platform/sdk/AdFullScreen.h"
#include "platform/ui/DeviceInput.h"
#include "platform/ui/Widget.h"

// What the ads SDK puts over the game, in the 1280x720 layout, and the user's
// side of it: the full-screen ad on show with its close control (a rewarded ad
// counts down to its reward first, then shows it), and the banners at their
// positions. A press on the close control closes the ad, a press on the ad or a
// banner is the SDK's click; while a full-screen ad shows it holds the game's
// input. The window's input and a replayed session's share these rules.
class AdScreen : public InputCover {
  public:
    using Rect = Widget::Rect;

    static constexpr double kRewardSeconds = 5.0;  // a rewarded ad watched this long has paid
    static constexpr float kLayoutPerDp = 1.6f;    // a landscape phone of 800 dp in the layout
    static constexpr Rect kCloseControl{1188, 20, 72, 72};
    static constexpr Rect kAdBody{200, 130, 880, 460};

    struct FullScreen {
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        bool rewarded = false;  // pays for being watched to the end
        double shownFor = 0;    // seconds on the screen
        int countdown = 0;      // whole seconds left before the reward, 0 when none is due
        bool closable = false;  // the close control is shown
    };
    struct Banner {
        Rect rect;
        std::shared_ptr<AdBannerView> view;
    };

    // The full-screen ad on show, if any.
    std::optional<FullScreen> OnShow();
    // The banners showing, in the order they are drawn (later on top).
    static std::vector<Banner> Banners();
    static Rect BannerRect(AdSize size, AdPosition position);
    static const char* PositionName(AdPosition position);  // "Top", "BottomLeft", ...

    // The countdown: a rewarded ad on show for kRewardSeconds earns its reward.
    void Frame() override;
    bool HoldsGame() override;
    bool Press(glm::vec2 at) override;

  private:
    void Follow();

    std::weak_ptr<AdFullScreen> seen_;  // the ad on show when last looked
    double since_ = 0;                  // when it came on show
    bool paid_ = false;                 // its reward was earned here
};
