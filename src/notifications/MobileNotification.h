#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/StaticState.h"

// The return reminder: replaces the device's notification that calls the
// player back, first an hour from now, then every eight hours.
class MobileNotification : public Component {
  public:
    static inline std::shared_ptr<MobileNotification> instance;  // active last

    void OnEnable() override;
    void sent_noti();

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
