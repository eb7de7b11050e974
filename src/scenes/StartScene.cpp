/*
 * Builds the first scene from code: the ad manager, notifications and analytics, then a canvas
 * whose "Start" object carries the tap-to-play and privacy components. The privacy notice and the
 * loading overlay both hang under that object, and the privacy component gets a reference to each
 * once it is built.
 */
#include "scenes/StartScene.h"

#include "ads/AdmobAdsManager.h"
#include "frontend/AppAnalyticsStartup.h"
#include "frontend/TaptoPlayScript.h"
#include "frontend/privacy_panel.h"
#include "notifications/MobileNotification.h"
#include "platform/core/Time.h"
#include "scenes/LoadingOverlay.h"
#include "scenes/SceneKit.h"
#include "state/SceneNames.h"

using namespace SceneKit;

void AddAdManager() {
    // It keeps itself across loads, so a later start finds it. Our sample unit
    // ids; the simulated network knows them.
    if (GameObject::FindObjectOfType<MediationHandler>(true)) return;
    auto* ads = Node("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
    ads->enableTestAds = true;
    ads->TestAdmob_ID = AdmobAdsManager::SampleIds("test");
    ads->AndroidAdmob_ID = AdmobAdsManager::SampleIds("production");
}

void BuildStartScene() {
    // Time scale outlives a scene, so a scene entered from a paused one would otherwise start
    // frozen.
    Time::timeScale = 1.0f;

    AddAdManager();
    Node("MobileNotification")->AddComponent<MobileNotification>();
    Node("AppAnalyticsStartup")->AddComponent<AppAnalyticsStartup>();

    GameObject* canvas = Node("Canvas");
    GameObject* start = Node("Start", canvas);
    auto* tapToPlay = start->AddComponent<TaptoPlayScript>();
    auto* privacy = start->AddComponent<privacy_panel>();

    GameObject* notice = Panel("privacyPanal", start, {340, 160, 600, 400}, true);
    Label("privacy_text", notice,
          "We keep your progress on this device and show ads to keep the game free. "
          "Accept to continue.",
          {360, 200, 560, 160});
    Ref<privacy_panel> panel = privacy;
    // Rectangles are in canvas coordinates, not relative to the parent: this button spans x 540 to
    // 740 and y 460 to 516, inside the notice's 340 to 940 and 160 to 560.
    ButtonFor("AcceptPrivacy", notice, "Accept", {540, 460, 200, 56},
              Bind(panel, &privacy_panel::AcceptPrivacy));
    privacy->privacyPanal = notice;

    LoadingOverlayConfig loading;
    loading.name = "loadingPanal";
    loading.scene_index = Scenes::kMainMenu;
    GameObject* overlay = BuildLoadingOverlay(start, loading);
    Ref<TaptoPlayScript> tap = tapToPlay;
    ButtonFor("LoadMenuScene", overlay, "Tap to play", {540, 460, 200, 56},
              Bind(tap, &TaptoPlayScript::LoadMenuScene));
    privacy->loadingPanal = overlay;
}
