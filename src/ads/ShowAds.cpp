/*
 * Turns a component's activation into calls on the ad interface: enabling clears banners, then
 * shows the configured ads and reports a level event, while disabling or destroying takes banners
 * down. The handler is looked up in Awake; without one the ad calls are skipped but the level
 * event is still reported. LevelEvent builds the event name from a table indexed by level set.
 */
#include "ads/ShowAds.h"

#include <array>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "state/CustomAnalytics.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/Selection.h"

namespace {

struct SetEvent {
    int levelOffset;
    const char* suffix;
};

// Per level set, in the sets' order.
constexpr std::array<SetEvent, Selection::kSets> kSetEvents{{
    {0, "deer_jungle"},
    {0, "deer_snow"},
    {30, "dino_jungle"},
    {30, "dino_snow"},
    {50, "safari_jungle"},
    {50, "safari_snow"},
}};

}  // namespace

void ShowAds::Awake() {
    instance = std::static_pointer_cast<ShowAds>(shared_from_this());
    mediationHandler = GameObject::FindObjectOfType<MediationHandler>();
}

void ShowAds::References(RefVisitor& v) {
    v(mediationHandler);
}

void ShowAds::OnEnable() {
    // Clears first, so that a medium banner left up does not stay beside a small one; with
    // OneBannerAlways nothing is cleared here.
    hide_banner();
    MediationHandler* ads = mediationHandler.Get();
    if (banner) {
        if (ads) {
            if (sceneIndex == 0)
                ads->ShowSmallBanner(banner_pos);
            else
                ads->ShowMediumBanner(banner_pos);
        }
        Debug::Log("show banner");
    }
    if (interstitial && ads) ads->ShowInterstitial();
    if (firebase) {
        const ModeSelection& selection = ModeSelection::Current();
        const std::string name =
            LevelEvent(fire_base_, selection.mode_index, selection.index_envirnment,
                       GameManager::Instance().CurrentLevel);
        if (!name.empty()) CustomAnalytics::logDesignEvent(name);
    }
}

void ShowAds::OnDisable() {
    Deactivate();
}

void ShowAds::OnDestroy() {
    Deactivate();
}

void ShowAds::hide_banner() {
    if (OneBannerAlways) return;
    MediationHandler* ads = mediationHandler.Get();
    if (!ads) return;
    ads->hideSmallBanner();
    ads->hideMediumBanner();
}

// Differs from hide_banner under OneBannerAlways: that call then does nothing, while this one
// still hides the medium banner.
void ShowAds::Deactivate() {
    MediationHandler* ads = mediationHandler.Get();
    if (!ads) return;
    if (!OneBannerAlways) ads->hideSmallBanner();
    ads->hideMediumBanner();
}

std::string ShowAds::LevelEvent(const std::string& prefix, int mode_index, int index_envirnment,
                                int level) {
    // Only the two environments the table names report; free hunting has no set.
    if (index_envirnment != Selection::kJungle && index_envirnment != Selection::kSnow) return "";
    const auto set = Selection::SetIndex(mode_index, index_envirnment);
    if (!set) return "";
    // The table needs a row for each set, since a missing one would be filled with a null suffix.
    // With prefix "lvl_", level 4 in row 2 gives lvl_34dino_jungle.
    const SetEvent& e = kSetEvents[static_cast<size_t>(*set)];
    return prefix + std::to_string(level + e.levelOffset) + e.suffix;
}
