/*
 * Runs the consent step of the start screen beside two one-second background jobs, the reminder
 * and the interstitial request. Neither job waits for AcceptPrivacy, which stores the flag and
 * swaps the panels but leaves the scene change to LoadMenuScene.
 */
#include "frontend/privacy_panel.h"

#include "notifications/MobileNotification.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Screen.h"
#include "platform/store/PrefsStore.h"
#include "state/PrefsKeys.h"
#include "state/SceneNames.h"

void privacy_panel::Awake() {
    mediationHandler = GameObject::FindObjectOfType<MediationHandler>();
    Cursor::lockState = CursorLockMode::None;
    StartCoroutine(ScheduleReminder());
}

void privacy_panel::OnEnable() {
    // Awake runs once but this runs on every showing, so enabling the screen again repeats the ad
    // request without scheduling a second reminder.
    StartCoroutine(PreloadInterstitial());
}

void privacy_panel::References(RefVisitor& v) {
    v(privacyPanal);
    v(loadingPanal);
    v(mediationHandler);
}

// Game time: the reminder waits for the screen to have been up a moment.
Sequence privacy_panel::ScheduleReminder() {
    co_await WaitForSeconds(1);
    if (MobileNotification* reminder = Present(MobileNotification::instance))
        reminder->sent_noti();
    else
        Debug::Warn("privacy_panel: no MobileNotification is active; no return reminder is set");
}

// Real time, so the request goes out even while game time is frozen.
Sequence privacy_panel::PreloadInterstitial() {
    co_await WaitForSecondsRealtime(1);
    // The handler may not have been found in Awake; the request is then skipped without a message.
    if (MediationHandler* ads = mediationHandler.Get()) ads->LoadInterstitial();
}

void privacy_panel::AcceptPrivacy() {
    // The flag is written here and not in LoadMenuScene, so recording the acceptance does not
    // depend on the menu being reached.
    PrefsStore::Current().Set(Keys::privacy, 1);
    if (loadingPanal) loadingPanal->SetActive(true);
    if (privacyPanal) privacyPanal->SetActive(false);
}

void privacy_panel::LoadMenuScene() {
    SceneManager::LoadScene(Scenes::kMainMenu);
}
