#include "gameplay/for_instruction.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"

namespace {

struct Selected {
    const std::vector<std::string>* texts;
    const char* name;
};

// Null in free hunting (and for a mode the game does not know).
Selected SelectedArray(const for_instruction& c) {
    const auto& s = ModeSelection::Current();
    bool snow = s.index_envirnment == 1;
    switch (s.mode_index) {
        case 0:
            return snow ? Selected{&c.instruction_snow, "instruction_snow"}
                        : Selected{&c.instruction, "instruction"};
        case 1:
            return snow ? Selected{&c.instruction_new_snow, "instruction_new_snow"}
                        : Selected{&c.instruction_new, "instruction_new"};
        case 2:
            return snow ? Selected{&c.instruction_safari_snow, "instruction_safari_snow"}
                        : Selected{&c.instruction_safari, "instruction_safari"};
        default:
            return {nullptr, nullptr};
    }
}

}  // namespace

void for_instruction::OnEnable() {
    auto [texts, name] = SelectedArray(*this);
    if (!texts) return;  // free hunting keeps the scene's text
    Text* own = gameObject()->GetComponent<Text>();
    if (!own) {
        Debug::Warn("for_instruction: no Text on " + gameObject()->name);
        return;
    }
    int level = GameManager::Instance().CurrentLevel;
    if (level < 1 || static_cast<size_t>(level) > texts->size()) {
        Debug::Warn("for_instruction: " + std::string(name) + " index " +
                    std::to_string(level - 1) + " is out of range (" +
                    std::to_string(texts->size()) + " entries)");
        return;
    }
    own->text = " " + (*texts)[level - 1];
}
