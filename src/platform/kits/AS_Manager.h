#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"

#include "platform/kits/AS_Environment.h"

// The bullet kit's manager: on creation it registers the scene's
// AS_Environment as the kit's environment.
class AS_Manager : public Component {
  public:
    static inline std::shared_ptr<AS_Manager> instance;
    Ref<AS_Environment> environment;

    void Awake() override;
    void References(RefVisitor& v) override;
    // The registered environment, or null.
    static AS_Environment* Environment();

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
