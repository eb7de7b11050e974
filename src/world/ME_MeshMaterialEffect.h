#pragma once
#include <string>

#include "platform/core/Component.h"

// What an effects kit reads to lay a material over a mesh; it does nothing itself.
class ME_MeshMaterialEffect : public Component {
  public:
    std::string Material;  // the material's name
    bool IsFirstMaterial = false;
};
