#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"

// A piece of the on-screen interface. Its rectangle is in the 1280x720 reference
// layout (top-left origin), so the window can scale it, draw it and hit-test it.
class Widget : public Component {
  public:
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
    } rect;

    // Left and top edges are inside, right and bottom outside, so two widgets
    // side by side never both claim a point. An empty rectangle contains nothing.
    bool Contains(float px, float py) const;

  protected:
    // Runs a copy of the list, so an action may add, remove or destroy freely;
    // the change applies to the next run.
    template <class... Args>
    static void RunActions(const std::vector<std::function<void(Args...)>>& actions, Args... args) {
        auto copy = actions;
        for (auto& action : copy)
            if (action) action(args...);
    }
};
