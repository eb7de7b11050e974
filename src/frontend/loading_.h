#pragma once
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The loading overlay's progress bar: fills on real time from the moment the
// overlay is shown, with a second display (a slider) and the percentage beside.
class loading_ : public Component {
  public:
    Ref<Image> filler;  // fill amount 0 to 1
    Ref<Slider> slider_number;
    Ref<Text> numbers;
    float value = 5.0f;               // speed: the bar fills in 10 / value seconds
    bool off_after_complete = false;  // hide the overlay 2 s after it is shown

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void References(RefVisitor& v) override;

  private:
    Sequence HideAfterComplete();
    void Restart();
};
