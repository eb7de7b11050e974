#pragma once
#include "platform/core/Component.h"

// An effects kit's marker; it does nothing in this game.
class PEDestoryTimed : public Component {};
