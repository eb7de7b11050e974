#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// Scene glue: shows `target` only while none of `covers` is shown, e.g. a start
// button that must wait until the panel before it has gone. Sits on an object
// that stays active while the target matters (the target's parent).
class ShownWhenClear : public Component {
  public:
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> covers;

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    void References(RefVisitor& v) override {
        v(target);
        v(covers);
    }

  private:
    void Apply() {
        if (!target) return;
        bool covered = false;
        for (auto& cover : covers)
            if (cover && cover->activeInHierarchy()) covered = true;
        if (target->activeSelf() == covered) target->SetActive(!covered);
    }
};
