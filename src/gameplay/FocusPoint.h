#pragma once
#include "platform/core/Component.h"

// What an orbit camera circles: its position is the pivot, its heading and pitch
// the centre of the range the camera may swing through.
class FocusPoint : public Component {
  public:
    float _yawLimit = 45.0f;    // degrees either side of the heading
    float _pitchLimit = 45.0f;  // degrees either side of the pitch

    float YawLimit() const { return _yawLimit; }
    float PitchLimit() const { return _pitchLimit; }
};
