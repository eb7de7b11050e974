#pragma once
#include "platform/core/Component.h"

// Sits on the settings' music buttons; the buttons call the main menu's handlers.
class music_on_off : public Component {};
