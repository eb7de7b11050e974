#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/render/Renderer.h"

// On every animal: the animal under the crosshair is drawn outlined and shows
// its aim bar; the others keep their normal material.
class night_vission_shader_change : public Component {
  public:
    static inline std::shared_ptr<night_vission_shader_change> instance;
    Ref<GameObject> camera_;  // the animal's own camera
    std::string shader_;      // normal material
    std::string outline_;     // highlight material
    Ref<Renderer> object_to_change;
    Ref<GameObject> arrow;
    Ref<GameObject> bar;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void References(RefVisitor& v) override;

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
