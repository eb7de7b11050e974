#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "state/Selection.h"

// Puts the current level's instruction into the Text on this object, from one
// array per mode and environment, indexed by level number - 1.
class for_instruction : public Component {
  public:
    std::vector<std::string> instruction, instruction_snow, instruction_new, instruction_new_snow,
        instruction_safari, instruction_safari_snow;

    // The six arrays in set order (Selection::SetIndex), and their names.
    std::array<std::vector<std::string>*, Selection::kSets> Sets() {
        return {&instruction,          &instruction_snow,   &instruction_new,
                &instruction_new_snow, &instruction_safari, &instruction_safari_snow};
    }
    static constexpr std::array<const char*, Selection::kSets> kSetNames = {
        "instruction",          "instruction_snow",   "instruction_new",
        "instruction_new_snow", "instruction_safari", "instruction_safari_snow"};

    void OnEnable() override;
};
