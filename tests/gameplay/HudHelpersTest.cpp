/*
 * Checks two small HUD components: one hides its own object after a set time, the other shows a
 * hint hand depending on the slider beside it. Both are filled in on an inactive object and then
 * switched on.
 */
#include <gtest/gtest.h>

#include "gameplay/hand_handler.h"
#include "gameplay/off_auto.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"
#include "support/WorldFixture.h"

namespace {

class HudHelpers : public WorldFixture {};

TEST_F(HudHelpers, OffAutoHidesItsObjectOnRealTimeEvenWhenPaused) {
    GameObject* praise = GameObject::Create("kill_tag");
    praise->SetActive(false);
    praise->AddComponent<off_auto>()->time_ = 1.5f;
    Time::timeScale = 0;
    praise->SetActive(true);
    // Stops 0.05 s, three frames, before the 1.5 s are over; the paused game must not lengthen the
    // wait.
    RunFor(1.45);
    EXPECT_TRUE(praise->activeSelf());
    RunFor(0.05);
    EXPECT_FALSE(praise->activeSelf());
    praise->SetActive(true);  // each showing starts its own wait
    RunFor(1.5);
    EXPECT_FALSE(praise->activeSelf());
}

TEST_F(HudHelpers, TheHintHandReturnsOnlyWithTheSliderAtZero) {
    GameObject* zoom = GameObject::Create("slider_");
    zoom->SetActive(false);
    auto* slider = zoom->AddComponent<Slider>();
    slider->maxValue = 4;
    auto* handler = zoom->AddComponent<hand_handler>();
    handler->hand = GameObject::Create("hand", zoom);
    handler->hand->SetActive(false);
    zoom->SetActive(true);
    EXPECT_TRUE(handler->hand->activeSelf());
    handler->hand_off();
    slider->SetValue(2.7f);
    // At 2.7 the request to show the hand is refused; at 0 the same call succeeds.
    handler->hand_on();
    EXPECT_FALSE(handler->hand->activeSelf());
    slider->SetValue(0);
    handler->hand_on();
    EXPECT_TRUE(handler->hand->activeSelf());
}

}  // namespace
