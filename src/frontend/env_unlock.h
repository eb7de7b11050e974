#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

class GameObject;

// On the environment panel: opens the snow environments the stored progress
// has earned when the panel appears, and shows one mode's pair of environment
// buttons for the mode buttons.
class env_unlock : public Component {
  public:
    // Dinosaur, deer, safari, each jungle then snow (as ModeSelection::All_Env);
    // child 0 is the lock.
    std::vector<Ref<GameObject>> envinment;
    Ref<GameObject> modes;        // the mode buttons, hidden while the panel is up
    Ref<GameObject> select_auto;  // the automatic environment continue button

    void OnEnable() override;
    void OnDisable() override;
    void References(RefVisitor& v) override;

    void deer_selection(int mode);
    void dino_selection(int mode);
    void safari_selection(int mode);

  private:
    GameObject* Button(int i) const;  // envinment[i], or null after a warning
    void ShowPair(int first, int mode, std::string_view who);
};
