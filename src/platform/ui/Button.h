#pragma once
#include <functional>
#include <vector>

#include "platform/ui/Widget.h"

// A clickable widget. The window calls Click when the pointer is released over it;
// game code and scripts may call it too.
class Button : public Widget {
  public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> action);
    void RemoveAllListeners();

    // Runs the actions in order when the button is shown, enabled and interactable;
    // returns whether it did. Actions added or removed by an action apply next click.
    bool Click();
    bool CanClick() const;
};
