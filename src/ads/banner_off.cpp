/*
 * Each time the component is enabled, looks up the ShowAds on loading_ afresh and calls its
 * hide_banner, which does nothing under OneBannerAlways.
 */
#include "ads/banner_off.h"

#include "ads/ShowAds.h"
#include "platform/core/Debug.h"

void banner_off::OnEnable() {
    GameObject* loading = loading_.Get();
    ShowAds* ads = loading ? loading->GetComponent<ShowAds>() : nullptr;
    if (!ads) {
        Debug::Warn("banner_off: loading_ carries no ShowAds; no banner is hidden");
        return;
    }
    ads->hide_banner();
}

void banner_off::References(RefVisitor& v) {
    v(loading_);
}
