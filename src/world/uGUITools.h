#pragma once
#include "platform/core/Component.h"

// An interface kit's editor helper; it does nothing in a running game.
class uGUITools : public Component {};
