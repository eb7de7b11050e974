/*
 * Shows the hand on enable and hides it on request; hand_on() needs a Slider on this same object
 * that reads exactly 0.
 */
#include "gameplay/hand_handler.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

void hand_handler::OnEnable() {
    if (hand) hand->SetActive(true);
}

void hand_handler::hand_off() {
    if (hand) hand->SetActive(false);
}

void hand_handler::hand_on() {
    auto* slider = gameObject() ? gameObject()->GetComponent<Slider>() : nullptr;
    if (hand && slider && slider->value() == 0) hand->SetActive(true);
}
