#include "scenes/RewardPanel.h"

#include "scenes/SceneKit.h"

GameObject* BuildDailyRewardPanel(GameObject* canvas) {
    // Not built yet: an empty panel.
    return SceneKit::Panel("daily_reward_panel", canvas, {240, 100, 800, 520}, false);
}
