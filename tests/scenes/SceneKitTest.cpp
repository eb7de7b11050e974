/*
 * Checks the handlers that SceneKit::Bind makes from a component's method and stored arguments:
 * they reach the component while it is in the scene, and do nothing for a null component or one
 * whose object was destroyed.
 */
#include "scenes/SceneKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "support/WorldFixture.h"

namespace {

class Counter : public Component {
  public:
    // Points at the test's own vector, so the record can still be read after the component is
    // gone. Must be set before a handler runs.
    std::vector<std::string>* heard = nullptr;
    void Press() { heard->push_back("press"); }
    void Pick(int n, const std::string& what) { heard->push_back(what + std::to_string(n)); }
};

class SceneKitBind : public WorldFixture {};

TEST_F(SceneKitBind, ABoundHandlerRunsWithItsArgumentsOnlyWhileItsComponentIsInTheScene) {
    std::vector<std::string> heard;
    auto* counter = SceneKit::Node("counter")->AddComponent<Counter>();
    counter->heard = &heard;
    const auto press = SceneKit::Bind(counter, &Counter::Press);
    const auto pick = SceneKit::Bind(Ref<Counter>(counter), &Counter::Pick, 2, "level ");
    const auto none = SceneKit::Bind(static_cast<Counter*>(nullptr), &Counter::Press);
    press();
    pick();
    none();
    EXPECT_EQ(heard, (std::vector<std::string>{"press", "level 2"}));

    GameObject::Destroy(counter->gameObject());
    Step();
    press();
    pick();
    EXPECT_EQ(heard.size(), 2u);  // no call on a component that has gone
}

}  // namespace
