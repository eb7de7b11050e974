#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Text.h"

// A simpler gun preview: cycles the rifle's material on a preview object and
// moves on after a delay. It keeps no ownership; its choice is read nowhere.
class GunSelection : public Component {
  public:
    static inline std::shared_ptr<GunSelection> instnace;  // set when it becomes active
    static inline int PlayerNumber = 0;                    // not used

    int index_ = 0;                        // into new_texures
    std::vector<std::string> new_texures;  // materials
    Ref<GameObject> gun;  // the preview: its renderer and its child 0's take the material
    Ref<GameObject> loading;
    Ref<Text> coins;     // " " + "mycoins"
    float delay = 2.0f;  // scaled seconds between showing the overlay and the load
    // Configured, not used.
    Ref<Text> price;
    std::vector<int> prices;
    Ref<GameObject> buy_btn, leftButton, RightButton;

    void OnEnable() override;
    void Update() override;
    void References(RefVisitor& v) override;

    void RightFun();
    void LeftFun();
    void select_btn();
    void back_btn();

  private:
    void ApplyMaterial();
    void MoveOn(int step);
    Sequence LoadAfterDelay(int buildIndex);
    bool moving_ = false;  // a load is on its way; later taps do not start another
    static inline StaticReset reset_{[] {
        instnace.reset();
        PlayerNumber = 0;
    }};
};
