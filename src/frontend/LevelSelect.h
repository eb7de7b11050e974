#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The level list of the set chosen on the mode screen: locks by the stored
// progress, marks the highest unlocked level, plays the tapped level or the
// automatic one. A level button's child 1 is its highlight, the child at
// (child count - 3) the highest level's marker, the last child its lock.
class LevelSelect : public Component {
  public:
    static inline std::shared_ptr<LevelSelect> instance;  // set when created

    int level_current = 0;  // the level tapped last, 1-based
    Ref<GameObject> select_btn;
    Ref<GameObject> select_btn_auto;
    std::vector<Ref<GameObject>> all_levels;  // the six lists, in set order
    Ref<GameObject> Load_Screen, loading_back;
    Ref<Text> coins;
    Ref<GameObject> canvas_for_ads;
    bool Locked = true, Locked_new = true, Locked_safari = true;
    bool Locked_snow = true, Locked_new_snow = true, Locked_safari_snow = true;  // not read
    std::vector<Ref<Button>> LevelButtons, LevelButtons_snow, LevelButtons_new,
        LevelButtons_new_snow, LevelButtons_saffari, LevelButtons_saffari_snow;

    // The stored highest unlocked level of a set (Selection's set order).
    static int StoredLevel(int set);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void References(RefVisitor& v) override;

    void PlayLevel(int level);
    void slect_level_btn(int auto_);
    // What play does before it loads: nothing for the tapped level (0), the
    // automatic level as CurrentLevel for any other value.
    void ChooseLevel(int auto_);
    void BackBtn();
    void GameQuit();
    void open_link(const std::string& link_);
    void LevelStatus();
    void selector_off();

    // The buttons and lock flag of a set.
    std::vector<Ref<Button>>& Buttons(int set);
    bool LockedSet(int set) const;

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
