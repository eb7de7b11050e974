#pragma once
#include "ads/MediationHandler.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

// The privacy notice of the start screen. Accepting it shows the loading panel,
// which moves on to the main menu. Meanwhile it schedules the return reminder
// and asks for an interstitial to be loaded in the background.
class privacy_panel : public Component {
  public:
    Ref<GameObject> privacyPanal;            // the notice with its accept button
    Ref<GameObject> loadingPanal;            // shown once the notice is accepted
    Ref<MediationHandler> mediationHandler;  // found when created; may be absent

    void Awake() override;
    void OnEnable() override;
    void References(RefVisitor& v) override;

    void AcceptPrivacy();
    void LoadMenuScene();
    // Controls the screen may carry that do nothing here.
    void back_btn() {}
    void show_video_ad() {}
    void show_inter() {}

  private:
    Sequence ScheduleReminder();
    Sequence PreloadInterstitial();
};
