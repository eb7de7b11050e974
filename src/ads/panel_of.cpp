/*
 * Lets a panel close itself and switch another object's ShowAds off and on; both switches find it
 * through Trigger, whose null result leaves everything as it was.
 */
#include "ads/panel_of.h"

#include <string>

#include "ads/ShowAds.h"
#include "platform/core/Debug.h"

void panel_of::References(RefVisitor& v) {
    v(panel_);
    v(ads_to_off);
}

void panel_of::panel_off() {
    if (GameObject* panel = panel_.Get()) panel->SetActive(false);
}

void panel_of::ads_off() {
    ShowAds* ads = Trigger("ads_off");
    if (!ads) return;
    ads->hide_banner();
    ads->SetEnabled(false);
}

void panel_of::ads_on() {
    // Enabling runs the whole ShowAds activation, so a configured interstitial and level event
    // come again along with the banner.
    if (ShowAds* ads = Trigger("ads_on")) ads->SetEnabled(true);
}

ShowAds* panel_of::Trigger(const char* operation) const {
    GameObject* target = ads_to_off.Get();
    ShowAds* ads = target ? target->GetComponent<ShowAds>() : nullptr;
    if (!ads)
        Debug::Warn(std::string("panel_of.") + operation +
                    ": ads_to_off carries no ShowAds; nothing changes");
    return ads;
}
