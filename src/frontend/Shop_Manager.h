#pragma once
#include <memory>

#include "ads/MediationHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/StaticState.h"

// The main menu's shop panel: has an interstitial loaded while it is open and
// shows one on request.
class Shop_Manager : public Component {
  public:
    static inline std::shared_ptr<Shop_Manager> instense;  // set when created; nothing reads it
    Ref<MediationHandler> mediationHandler;                // found when created; may be absent

    void Awake() override;
    void OnEnable() override;
    void References(RefVisitor& v) override;

    void show_interstial();
    void call_load_inter();

  private:
    Sequence LoadInterstitialSoon();
    static inline StaticReset reset_{[] { instense.reset(); }};
};
