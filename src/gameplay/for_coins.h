#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Text.h"

class LevelManager;

// The level-complete panel: credits the level's coins when it opens and shows
// the trophy weight, coins won, kills, level time and the new balance.
class for_coins : public Component {
  public:
    static inline std::shared_ptr<for_coins> instance;  // the panel opened last

    Ref<Text> weight;
    Ref<GameObject> coins;  // each of these carries a Text
    Ref<GameObject> kill;
    Ref<GameObject> time;
    Ref<GameObject> total_coinss;
    Ref<GameObject> loading_fake;
    Ref<GameObject> banner_object;  // carries ShowAds
    bool win = false;               // restart game time shortly after opening

    void OnEnable() override;
    void References(RefVisitor& v) override;

    // The panel's banner, once the loading overlay or the ads panel is done.
    void for_banner();

  private:
    void ShowWeight(const LevelManager& levels, int n);
    Sequence ResumeTime();
    static inline StaticReset reset_{[] { instance.reset(); }};
};
