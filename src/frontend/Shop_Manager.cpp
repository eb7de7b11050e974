/*
 * Requests an interstitial 0.2 seconds after the panel is enabled or call_load_inter is called,
 * and shows one on demand; both go through the MediationHandler looked up in Awake and do nothing
 * when there is none.
 */
#include "frontend/Shop_Manager.h"

#include "platform/core/GameObject.h"

void Shop_Manager::Awake() {
    instense = std::static_pointer_cast<Shop_Manager>(shared_from_this());
    mediationHandler = GameObject::FindObjectOfType<MediationHandler>();
}

void Shop_Manager::OnEnable() {
    StartCoroutine(LoadInterstitialSoon());
}

void Shop_Manager::References(RefVisitor& v) {
    v(mediationHandler);
}

void Shop_Manager::call_load_inter() {
    StartCoroutine(LoadInterstitialSoon());
}

void Shop_Manager::show_interstial() {
    if (MediationHandler* ads = mediationHandler.Get()) ads->ShowInterstitial();
}

// Real time: an ad request never waits on game time.
Sequence Shop_Manager::LoadInterstitialSoon() {
    co_await WaitForSecondsRealtime(0.2);
    if (MediationHandler* ads = mediationHandler.Get()) ads->LoadInterstitial();
}
