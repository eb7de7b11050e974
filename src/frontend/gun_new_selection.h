#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Text.h"
#include "state/MenuChoices.h"

// The gun shop's carousel: one gun on show, bought once with "mycoins" and
// owned for good. Its position is the chosen gun for the process.
class gun_new_selection : public Component {
  public:
    static inline int& counter = MenuChoices::counter;
    static inline int mode = 0;          // not used
    static inline bool pressed = false;  // not used

    Ref<GameObject> rikssha_modles;  // child k: gun k's model; its child count is the gun count
    Ref<GameObject> specification;   // child k: gun k's specification panel
    std::vector<Ref<Text>> price;    // gun k's price label; 1 to 5 hold plain integers
    Ref<GameObject> buy_btn;
    Ref<GameObject> sel_btn;
    Ref<GameObject> price_parent;  // shown with the buy button
    Ref<GameObject> owned;         // shown instead
    Ref<Text> coins;               // " " + "mycoins"
    Ref<GameObject> loading;       // the overlay that leads to the level
    Ref<GameObject> rightbtn, leftbtn, loading_back, nos_sound;  // not driven
    std::string link_;

    void Update() override;
    void References(RefVisitor& v) override;

    void right();
    void left();
    void buy();
    void select_btn();
    void back_btn();
    void open_link(const std::string& link_);

    // A price label's plain integer (digits, spaces around them allowed), or -1.
    static int PlainInteger(const std::string& text);
    int GunCount() const;

  private:
    void ShowGun();
    void ApplyOwnership();
    static inline StaticReset reset_{[] {
        mode = 0;
        pressed = false;
    }};
};
