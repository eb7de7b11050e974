#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// On the level-failed panel: says why the level was lost, in a text of its own.
class FailReason : public Component {
  public:
    enum class Cause { TimeUp, Killed, GaveUp };

    Ref<Text> fail_reason;

    // Why the running level was lost: the player's health at or below 0, else
    // the timer run out, else the player gave up (the give-up button or key).
    static Cause Find();
    static std::string Say(Cause cause);

    void OnEnable() override;
    void References(RefVisitor& v) override { v(fail_reason); }
};
