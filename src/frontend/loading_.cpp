/*
 * Moves a progress bar by elapsed unscaled time, not by any measure of loading work. Restart
 * resets the displays on both enable and disable, Update adds one step per frame until the bar is
 * nearly full, and an optional coroutine hides the object and then calls for_banner.
 */
#include "frontend/loading_.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/for_coins.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void loading_::OnEnable() {
    Restart();
    if (off_after_complete) {
        Debug::Log("going");
        StartCoroutine(HideAfterComplete());
    }
}

void loading_::Update() {
    if (!filler || filler->fillAmount > 0.99f) return;
    // Never backwards, whatever the configured speed.
    const float step = std::max(0.0f, static_cast<float>(Time::unscaledDeltaTime()) * 0.1f * value);
    // At the default value of 5, a frame of 0.02 s adds 0.02 * 0.1 * 5 = 0.01. The slider gets the
    // same step, so it keeps pace with the bar only if its range is 1 long.
    filler->SetFillAmount(filler->fillAmount + step);
    if (slider_number) slider_number->SetValue(slider_number->value() + step);
    if (numbers)
        numbers->text =
            std::to_string(static_cast<int>(std::floor(filler->fillAmount * 100))) + "%";
}

void loading_::OnDisable() {
    Restart();
}

void loading_::References(RefVisitor& v) {
    v(filler);
    v(slider_number);
    v(numbers);
}

// The slider starts over with the bar, so the two displays agree on every showing.
void loading_::Restart() {
    if (filler) filler->SetFillAmount(0);
    if (slider_number) slider_number->SetValueWithoutNotify(slider_number->minValue);
    if (numbers) numbers->text = "0%";
}

Sequence loading_::HideAfterComplete() {
    co_await WaitForSecondsRealtime(2);
    gameObject()->SetActive(false);
    // No wait lies between hiding the object and this call, so it does not rely on the coroutine
    // being resumed on an inactive object.
    if (for_coins* complete = Present(for_coins::instance)) complete->for_banner();
}
