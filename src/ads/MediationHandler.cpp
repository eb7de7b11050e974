#include "ads/MediationHandler.h"

#include "platform/core/Debug.h"

void MediationHandler::LoadInterstitial() {
    Debug::Log("ads: interstitial requested");
}
