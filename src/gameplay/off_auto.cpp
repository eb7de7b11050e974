/*
 * Deactivates its object once time_ real seconds have passed since enabling.
 */
#include "gameplay/off_auto.h"

#include "platform/core/GameObject.h"

Sequence off_auto::HideLater() {
    co_await WaitForSecondsRealtime(time_);
    gameObject()->SetActive(false);
}
