/*
 * Checks that input fed between frames is published only when a frame starts, and that each press
 * or release edge is then readable for one frame. Tests feed through the setters, call NewFrame or
 * let the frame loop do so, and read the getters. Input state is static and outlives a case, so
 * World::Reset separates cases that share a button.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/Input.h"
#include "support/WorldFixture.h"

namespace {

class InputTest : public WorldFixture {
  protected:
    // held / down / up of "Fire1" as the game reads it this frame.
    static std::string Fire() {
        // Three fixed positions, so "HDU" means held, pressed and released all read true in the
        // same frame, and "---" means none did.
        return std::string(Input::GetButton("Fire1") ? "H" : "-") +
               (Input::GetButtonDown("Fire1") ? "D" : "-") +
               (Input::GetButtonUp("Fire1") ? "U" : "-");
    }
    // Feeds, then starts a frame, for each step; returns what each frame read.
    static std::vector<std::string> Frames(const std::vector<std::vector<bool>>& feedsPerFrame) {
        std::vector<std::string> out;
        for (auto& feeds : feedsPerFrame) {
            // Feeds in one inner list land before a single NewFrame, so {true, false} is a press
            // and release inside one frame. An empty list is a frame without any event.
            for (bool held : feeds) Input::SetButton("Fire1", held);
            Input::NewFrame();
            out.push_back(Fire());
        }
        return out;
    }
};

// In "two taps" the second frame reads "HDU": the first tap's release was held back a frame and
// now meets the second press, whose own release shows as "--U" in the third.
TEST_F(InputTest, EdgesLastOneFrameAndLatchShortPresses) {
    struct Case {
        const char* what;
        std::vector<std::vector<bool>> feeds;
        std::vector<std::string> frames;
    } cases[] = {
        {"held three frames", {{true}, {}, {}, {false}, {}}, {"HD-", "H--", "H--", "--U", "---"}},
        {"one frame", {{true}, {false}, {}}, {"HD-", "--U", "---"}},
        {"tap between frames", {{true, false}, {}, {}}, {"HD-", "--U", "---"}},
        {"two taps", {{true, false}, {true, false}, {}}, {"HD-", "HDU", "--U"}},
        {"let go and pressed again", {{true}, {false, true}, {}}, {"HD-", "HDU", "H--"}},
        {"release of an unknown button", {{false}}, {"---"}},
    };
    for (auto& c : cases) {
        // "let go and pressed again" ends with the button held. Without the reset, the
        // unknown-button case after it would report a release.
        World::Reset();
        EXPECT_EQ(Frames(c.feeds), c.frames) << c.what;
    }
}

TEST_F(InputTest, FeedsWaitForTheNextFrame) {
    Input::SetKey(KeyCode::R, true);
    Input::SetAxis("Horizontal", -0.5f);
    Input::SetMousePosition({640, 360});
    EXPECT_FALSE(Input::GetKey(KeyCode::R));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0));

    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(640, 360));

    // A NaN feed must read as 0, not spread into the game's movement sums.
    Input::SetAxis("Horizontal", NAN);
    Input::NewFrame();  // axes hold their value until fed again
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    // No release was fed, so only the down edge ends here; the key itself stays held.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
}

TEST_F(InputTest, MouseButtonsAreTheMouseKeys) {
    Input::SetMouseButton(1, true);
    // Pressed and released before the frame starts, yet the press still shows for one frame and
    // the release follows in the next.
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
    Input::SetMouseButton(7, true);  // no such button
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(7));
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Mouse0));
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, AComponentSeesAPressInExactlyOneUpdate) {
    struct Trigger : Component {
        std::vector<long>* shots = nullptr;
        void Update() override {
            if (Input::GetButtonDown("Fire1")) shots->push_back(Time::frameCount());
        }
    };
    std::vector<long> shots;
    GameObject::Create("Player")->AddComponent<Trigger>()->shots = &shots;
    // As the window does: feed while polling events; the frame loop then starts
    // the frame's input itself.
    world().onInput = [] {
        // The press fed here is read by Update under the same frame number, so the frame's input
        // has to start after onInput and before Update.
        if (Time::frameCount() == 2) {  // a click shorter than a frame
            Input::SetButton("Fire1", true);
            Input::SetButton("Fire1", false);
        }
        if (Time::frameCount() == 5) Input::SetButton("Fire1", true);
    };
    Step(8);
    // The button stays held from frame 5 on, and the later frames add no shot.
    EXPECT_EQ(shots, (std::vector<long>{2, 5}));
}

TEST_F(InputTest, KeysByName) {
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    } cases[] = {
        {"Escape", KeyCode::Escape},
        {"escape", KeyCode::Escape},
        {"LeftShift", KeyCode::LeftShift},
        {"left shift", KeyCode::LeftShift},
        {"R", KeyCode::R},
        {"r", KeyCode::R},
        {"SPACE", KeyCode::Space},
        {"7", KeyCode::Alpha7},
        {"Enter", KeyCode::Return},
        {"Mouse2", KeyCode::Mouse2},
        {"", std::nullopt},
        {"F1", std::nullopt},
        {"Shift", std::nullopt},
        {"RR", std::nullopt},
    };
    // Case and spaces don't matter, but a name must match whole: "Shift" without a side and "RR"
    // give no key.
    for (auto& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.key) << c.name;

    // Round trip through both functions. A key numbered above Mouse2 would escape this loop.
    for (int i = 0; i <= static_cast<int>(KeyCode::Mouse2); ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    EXPECT_EQ(Input::backKey, KeyCode::Escape);
}

TEST_F(InputTest, ResetReleasesEverything) {
    Input::SetButton("Jump", true);
    Input::SetKey(KeyCode::W, true);
    Input::SetAxis("Mouse X", 3);
    Input::NewFrame();
    World::Reset();
    // The extra frame would expose a feed or release left pending by the reset.
    Input::NewFrame();
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
}

}  // namespace
