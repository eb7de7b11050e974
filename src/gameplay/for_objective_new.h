#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/StaticState.h"
#include "state/Selection.h"

// The objective texts of every level, one array per mode and environment,
// indexed by level number - 1; the level flow reads them through `instance`.
class for_objective_new : public Component {
  public:
    static inline std::shared_ptr<for_objective_new> instance;

    std::vector<std::string> objectives, objectives_snow, objectives_new, objectives_new_snow,
        objectives_safari, objectives_safari_snow;

    // The six arrays in set order (Selection::SetIndex), and their names.
    std::array<std::vector<std::string>*, Selection::kSets> Sets() {
        return {&objectives,          &objectives_snow,   &objectives_new,
                &objectives_new_snow, &objectives_safari, &objectives_safari_snow};
    }
    static constexpr std::array<const char*, Selection::kSets> kSetNames = {
        "objectives",          "objectives_snow",   "objectives_new",
        "objectives_new_snow", "objectives_safari", "objectives_safari_snow"};

    void Awake() override;

  private:
    static inline StaticReset reset_{[] { instance.reset(); }};
};
