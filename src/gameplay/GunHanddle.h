#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Signal.h"

#include "platform/kits/GunBase.h"

// The shooter kit's gun handler: the guns the player carries, one of them in
// use, and the actions the input hands it.
class GunHanddle : public Component {
  public:
    std::vector<Ref<GunBase>> Guns;
    int GunIndex = 0;
    // Scene hooks run when the player asks to fire, to zoom or to reload (the
    // tutorial's steps wait for them), whatever control the request came from.
    Signal<void()> onShoot, onZoom, onReload;

    GunBase* CurrentGun() const;  // null when the index leaves the list
    void Shoot();
    void Zoom();
    void ZoomAdjust(int step);
    void Reload();
    void SwitchGun();  // the next gun, round the list
    void OffsetAdjust(const glm::vec2& step);

    void Start() override;
    void References(RefVisitor& v) override { v(Guns); }

  private:
    void Equip(int index);
};
