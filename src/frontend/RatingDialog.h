#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// The rating prompt and the main-menu visit counter behind it. The counter
// restarts with every run; this component never opens the prompt itself.
class RatingDialog : public Component {
  public:
    static constexpr int RATING_RESPONSE_RATEUS = 1;
    static constexpr int RATING_RESPONSE_LATER = 2;
    static constexpr int RATING_RESPONSE_NO = 3;

    Ref<GameObject> RateUsDilog;  // the prompt panel
    std::string RatusURL;         // not used

    void Start() override;
    void References(RefVisitor& v) override { v(RateUsDilog); }

    // The prompt's answers: "yes", "no" or "later"; any other tag does nothing.
    void eventHandler(const std::string& btnTag);
    void HideDilaog();
    void showDilaog() {}
};
