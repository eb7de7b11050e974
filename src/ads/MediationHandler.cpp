/*
 * Each body makes one virtual call on this object, so these alternative names end in the
 * implementing class's own operation.
 */
#include "ads/MediationHandler.h"

void MediationHandler::ShowSbanner(AdPosition pos) {
    ShowSmallBanner(pos);
}

void MediationHandler::ShowMbanner(AdPosition pos) {
    ShowMediumBanner(pos);
}

void MediationHandler::hideSmallBanner() {
    HideSmallBannerEvent();
}

void MediationHandler::HideSmallAdaptiveBanner() {
    HideSmallAdaptiveBannerEvent();
}

void MediationHandler::hideMediumBanner() {
    HideMediumBannerEvent();
}
