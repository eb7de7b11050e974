#pragma once
#include <optional>
#include <string>

#include "gameplay/GunHanddle.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

class GunBase;

// ammo_text: what the gun in use can fire before it must reload (magazine and
// chamber), then what is left to load after that: the kit's ammunition pack,
// or in free hunting the bullets the level still allows (a shot is possible
// down to 0 bullets left). Follows shots, reloads and gun switches.
class AmmoText : public Component {
  public:
    Ref<GunHanddle> handler;
    Ref<Text> text;

    // "6 / 30"; a reserve without end reads "6 / unlimited".
    static std::string Format(int loaded, std::optional<int> reserve);
    // The text for this gun; budget is the shots free hunting still allows.
    static std::string For(const GunBase& gun, std::optional<int> budget);

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void References(RefVisitor& v) override {
        v(handler);
        v(text);
    }

  private:
    void Refresh();
};
