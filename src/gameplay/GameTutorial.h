#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

// First-play tutorial over the HUD: one message per step, each waiting for the
// control it names; after the last step one objective is counted.
class GameTutorial : public Component {
  public:
    std::vector<Ref<GameObject>> Instruction;  // step k is entry k - 1
    Ref<GameObject> MsgPanel;
    bool nextMsg = false;  // a step is on screen and waits for its control
    int x = 0;             // the step awaited, 1-based

    void Start() override;
    void References(RefVisitor& v) override;

    // Bound to each step's control with the step number.
    void ShowInstruction(int count);

  private:
    Sequence NextMessage(int count);
    void ShowStep(int index, bool shown);
};
