#pragma once
#include <functional>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// Shows, every frame, which prices on show the balance cannot pay: such a
// price is drawn in the warning colour, any other in the normal one. A buy that
// fails changes nothing on screen, so this is how the player sees it coming.
class PriceWarning : public Component {
  public:
    static constexpr glm::vec4 kWarning{1.0f, 0.36f, 0.30f, 1.0f};

    std::vector<Ref<Text>> prices;  // plain integers; any other text ("Owned") is no price
    std::function<int()> balance;   // what the screen's buy pays from
    glm::vec4 normal{1.0f};
    glm::vec4 warning = kWarning;

    void Update() override;
    void References(RefVisitor& v) override { v(prices); }
};
