/*
 * Collects reset actions and runs them in the order they were registered.
 */
#include "platform/core/StaticState.h"

#include <vector>

namespace {
// Made on first use, since static objects in other source files register during start-up.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void StaticState::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void StaticState::ResetAll() {
    for (auto& reset : Resets()) reset();
}
