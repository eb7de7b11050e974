/*
 * Each ad request becomes one debug log line; no ad is loaded.
 */
#include "ads/MediationHandler.h"

#include "platform/core/Debug.h"

void MediationHandler::LoadInterstitial() {
    Debug::Log("ads: interstitial requested");
}

void MediationHandler::ShowInterstitial() {
    Debug::Log("ads: interstitial show requested");
}
