#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/services/Input.h"
#include "platform/services/Screen.h"
#include "platform/ui/DeviceInput.h"
#include "support/WorldFixture.h"

namespace {

class DeviceInputTest : public WorldFixture {
  protected:
    // The events, then one frame with them applied in its input hook.
    void Frame(std::vector<DeviceEvent> events = {}) {
        for (auto& e : events) device.Queue(e);
        world().onInput = [this] { device.Apply(); };
        Step();
        world().onInput = nullptr;
    }
    static DeviceEvent Line(const std::string& text) {
        std::vector<std::string> words;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            words.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        DeviceEvent e;
        std::string error;
        EXPECT_TRUE(DeviceEvent::FromWords(words, e, error)) << text << ": " << error;
        return e;
    }

    DeviceInput device;
};

// A recording is only as good as its lines read back: every kind, odd values.
TEST_F(DeviceInputTest, ScriptLinesReadBackAsTheSameEvent) {
    for (const char* text : {"pointer 640 360", "pointer -3.5 720.25", "down 0 12 700",
                             "up 2 1279.5 0", "motion -14 3", "wheel -2", "key W 1",
                             "key LeftShift 0", "key Escape 1", "screen 1920 1080", "unfocus"}) {
        const DeviceEvent e = Line(text);
        EXPECT_EQ(e.ScriptLine(), text);
    }
}

TEST_F(DeviceInputTest, BadLinesAreRefusedWithWhy) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{"pointer", "1"}, "pointer takes 2 numbers"},
        {{"pointer", "1", "x"}, "pointer: 'x' is not a number"},
        {{"down", "3", "0", "0"}, "down: the button is 0, 1 or 2"},
        {{"wheel", "nan"}, "wheel: 'nan' is not a number"},
        {{"key", "Nope", "1"}, "key takes a key name and 1 (down) or 0 (up)"},
        {{"key", "W", "2"}, "key takes a key name and 1 (down) or 0 (up)"},
        {{"screen", "0", "720"}, "screen: the size is 1 to 16384 pixels a side"},
        {{"unfocus", "now"}, "unfocus takes nothing"},
        {{"jump\n"}, "not a device line: 'jump\\n'"},
    };
    for (auto& c : cases) {
        DeviceEvent e;
        std::string error;
        EXPECT_FALSE(DeviceEvent::FromWords(c.words, e, error)) << c.words[0];
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(DeviceInputTest, KeysWalkAndOppositeKeysCancel) {
    Frame({Line("key W 1")});
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Frame({Line("key DownArrow 1")});
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    Frame({Line("key W 0"), Line("key A 1")});
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    Frame({Line("key Space 1")});
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // Losing the window lets go of everything, so nothing walks on by itself.
    Frame({Line("unfocus")});
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(DeviceInputTest, MotionAndWheelLastOneFrame) {
    Frame({Line("motion 10 -20"), Line("motion 5 0"), Line("wheel 1")});
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 15 * DeviceInput::kLookPerPixel);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 20 * DeviceInput::kLookPerPixel);  // up is +
    EXPECT_GT(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(DeviceInputTest, ButtonsAndThePointerInScreenPixels) {
    Frame({Line("screen 1920 1080"), Line("down 1 640 180")});
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    EXPECT_TRUE(Input::GetMouseButton(1));
    // Layout 640,180 of 1280x720 (top-left origin) is 960,810 of 1920x1080 from the bottom.
    EXPECT_EQ(Screen::width, 1920);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(960, 810));
    Frame({Line("up 1 640 180")});
    EXPECT_FALSE(Input::GetButton("Fire2"));
}

// Nothing on screen takes the press: it is a shot while held, and says so.
TEST_F(DeviceInputTest, APressOnTheViewFiresWhileHeld) {
    Frame({Line("down 0 100 100")});
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    Frame();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    Frame({Line("up 0 100 100")});
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_EQ(Lines(), std::vector<std::string>{"pointer: fire"});
}

// A fire held while the scene changes stops with the old scene; the button
// must be let go and pressed again to shoot in the new one.
TEST_F(DeviceInputTest, AHeldFireDoesNotLeakIntoTheNextScene) {
    SceneManager::SetBuildList({{0, "one", [] {}}, {1, "two", [] {}}});
    world().LoadNow(0);
    Frame({Line("down 0 100 100")});
    ASSERT_TRUE(Input::GetButton("Fire1"));
    SceneManager::LoadScene(1);
    Frame();  // the load happens at the end of this frame
    Frame();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    Frame({Line("up 0 100 100")});
    Frame({Line("down 0 100 100")});
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
}

}  // namespace
