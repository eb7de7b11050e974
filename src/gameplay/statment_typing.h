#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Text.h"

// Typewriter text: reveals TextToType over 3 s of real time, then stops the
// typing sound on this object and offers the OK button.
class statment_typing : public Component {
  public:
    static inline std::shared_ptr<statment_typing> instance;

    Ref<Text> UIText;
    std::string TextToType;
    float TimeToType = 3;  // kept for the scene; the reveal always takes 3 s
    Ref<GameObject> ok_btn;
    float textPercentage = 0;  // revealed fraction; kept across activations

    void OnEnable() override;
    void Update() override;
    void References(RefVisitor& v) override;

  private:
    Sequence StopTypingThenOffer();
    bool warnedNoText_ = false;
    static inline StaticReset reset_{[] { instance.reset(); }};
};
