#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/StaticState.h"

// What the loading overlay does once shown: load a scene after a delay, or
// first show one panel, picked at random, until the player dismisses it.
class ads_or_panels : public Component {
  public:
    static inline std::shared_ptr<ads_or_panels> instance;  // showed a panel last
    static inline int choice = 0;                           // not read

    bool no_need_for_choice = false;  // show a panel and wait instead of loading
    float time_to_load = 2.0f;        // scaled seconds before the load
    bool back_btn = false;            // load the previous build index, not scene_index
    int scene_index = 0;
    bool sceneload_ = true;  // after the panel is dismissed: load (true) or just close
    std::vector<Ref<GameObject>> panels;
    int index = 0;           // the panel chosen this time
    bool win_panel = false;  // the level-complete screen's overlay

    void OnEnable() override;
    void References(RefVisitor& v) override;

    void no();  // the shown panel's dismiss button
    void load_back() {}

  private:
    Sequence ShowPanel();
    Sequence Load();
    void HidePanels();

    static inline StaticReset reset_{[] {
        instance.reset();
        choice = 0;
    }};
};
