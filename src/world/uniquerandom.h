#pragma once
#include <vector>

#include "platform/core/Component.h"

// Holds a list of numbers for a scene; does nothing by itself.
class uniquerandom : public Component {
  public:
    std::vector<int> uniqueNumber;
};
