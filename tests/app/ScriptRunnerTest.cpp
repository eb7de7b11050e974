/*
 * Feeds script texts to the runner inside the test process and checks the error line it returns,
 * the text it prints and the input that components see. The first fixture builds a small menu
 * scene in which nearly every object stands for one case: a locked button, a hidden one, a shared
 * name, a tilted or nested object. Its Run passes the script an output stream that keeps growing,
 * so a test that prints more than once must clear it in between. The second fixture plays the
 * game's own levels and picks single fields out of the inspect lines.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "runner/Runner.h"
#include "runner/Script.h"
#include "state/SceneNames.h"
#include "support/AdsSceneFixture.h"
#include "support/WorldFixture.h"

namespace {

// Records what a component sees of the input from frame to frame, since Input itself only answers
// for the current frame. The tree test expects this class name in the printed component list, so
// renaming it changes that output.
class FireCounter : public Component {
  public:
    // A press adds one to downs in the frame it begins; heldFrames counts that frame and each
    // later one until the release.
    int downs = 0, heldFrames = 0;
    float axisSum = 0;
    void Update() override {
        downs += Input::GetButtonDown("Fire1") ? 1 : 0;
        heldFrames += Input::GetButton("Fire1") ? 1 : 0;
        axisSum += Input::GetAxis("Mouse X");
    }
};

// Lives outside the fixture so that the button's listener, which captures nothing, can reach it.
// It outlasts a test, so SetUp has to set it back to 0.
int clicks = 0;

class ScriptRunner : public WorldFixture {
  protected:
    // Registers two scenes and loads the first, so a test body starts with the menu's objects
    // already in place. The expected strings further down are derived from the values set here.
    void SetUp() override {
        WorldFixture::SetUp();
        clicks = 0;
        SceneManager::SetBuildList({
            {0, "menu",
             [] {
                 GameObject* canvas = GameObject::Create("Canvas");
                 auto* play = GameObject::Create("Play", canvas)->AddComponent<Button>();
                 play->AddListener([] { ++clicks; });
                 auto* next = GameObject::Create("NextScene", canvas)->AddComponent<Button>();
                 next->AddListener([] { SceneManager::LoadScene("level"); });
                 // Can be found and inspected but refuses a click, which is a different error from
                 // being hidden.
                 GameObject::Create("Locked", canvas)->AddComponent<Button>()->interactable = false;
                 GameObject* hidden = GameObject::Create("Hidden", canvas);
                 hidden->AddComponent<Button>();
                 // Deactivated after its button is added, so it is refused for being hidden and
                 // not for lacking a button. Its path still finds it; its bare name does not,
                 // since names are looked up among active objects.
                 hidden->SetActive(false);
                 // Two objects with the same name and the same parent, so that a click by name is
                 // ambiguous.
                 GameObject::Create("Dup", canvas)->AddComponent<Button>();
                 GameObject::Create("Dup", canvas)->AddComponent<Button>();
                 auto* timer = GameObject::Create("Timer_txt", canvas);
                 timer->AddComponent<Text>()->text = "00:59";
                 auto* zoom = GameObject::Create("Zoom", canvas)->AddComponent<Slider>();
                 // Leaves room for the value 2.7 that a test slides to.
                 zoom->maxValue = 4;
                 auto* bar = GameObject::Create("Bar", canvas)->AddComponent<Image>();
                 bar->filled = true;
                 // Shows up as fill=0.25 in inspect. The Backdrop image below is not filled, so
                 // its line has no fill field.
                 bar->SetFillAmount(0.25f);
                 GameObject::Create("Backdrop", canvas)->AddComponent<Image>();
                 auto* sign = GameObject::Create("Sign", canvas)->AddComponent<Text>();
                 // A quote, a line break and an escape character, which inspect must print as \',
                 // \n and \x1b to keep its output on one line.
                 sign->text = "It's\n\x1b[31mred";
                 // Half green and half alpha are 127.5 of 255 and round up to 0x80, so the
                 // expected colour is #FF800080.
                 sign->color = {1.0f, 0.5f, 0.0f, 0.5f};
                 GameObject::Create("Odd\x1b[2Jname", canvas);
                 GameObject::Create("Player")->AddComponent<FireCounter>();
                 // World placement: the child's position and yaw follow its parent.
                 GameObject* herd = GameObject::Create("Herd");
                 herd->transform.localPosition = {1.0f, 0.0f, 0.0f};
                 // A yaw of 90 turns the local z axis onto world x, so the child at z 2 ends up at
                 // x = 1 + 2 = 3 and is printed as pos=3,0,0 yaw=90.
                 herd->transform.SetEulerAngles({0.0f, 90.0f, 0.0f});
                 GameObject::Create("Deer", herd)->transform.localPosition = {0.0f, 0.0f, 2.0f};
                 GameObject* stag = GameObject::Create("Stag");
                 // Picked for the rounding to two decimals: 1.234 prints as 1.23, -0.004 as 0
                 // without a minus sign, and 1000.5 without a trailing zero.
                 stag->transform.localPosition = {1.234f, -0.004f, 1000.5f};
                 // A negative yaw is printed in the range from 0 to 359, here as 270.
                 stag->transform.SetEulerAngles({0.0f, -90.0f, 0.0f});
                 // 359.6 rounds to 360, which has to be printed as 0.
                 GameObject::Create("Doe")->transform.SetEulerAngles({0.0f, 359.6f, 0.0f});
             }},
            {1, "level", [] { GameObject::Create("Level"); }},
        });
        world().LoadNow(0);
    }

    // Runs a script text; returns the error line, or "" when it ran through.
    std::string Run(const std::string& text) { return RunScriptText(text, out); }
    // Collects the output of every Run in a test; str("") empties it when only the next lines
    // matter.
    std::ostringstream out;
};

TEST_F(ScriptRunner, ClicksByPathOrUniqueActiveName) {
    // The same button is reached once by its path and once by its bare name, so clicks ends at 2.
    EXPECT_EQ(Run("click Canvas/Play\nclick Play\n"), "");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Run("click NextScene\n"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().name,
              "level");  // loaded by the end of the tap's frame
}

TEST_F(ScriptRunner, RefusedTargetsNameTheLineAndTheProblem) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"click Canvas/Locked", "script line 2: Canvas/Locked is not interactable"},
        {"click Canvas/Hidden", "script line 2: Canvas/Hidden is hidden"},
        {"click Hidden", "script line 2: no active object named Hidden"},
        {"click Dup", "script line 2: 2 active objects are named Dup; give its path"},
        {"click Timer_txt", "script line 2: Timer_txt has no button"},
        {"inspect Canvas/Nothing", "script line 2: no object at Canvas/Nothing"},
        {"slide Zoom high", "script line 2: 'high' is not a number"},
        {"wait -1", "script line 2: '-1' is not a number of seconds"},
        {"hold Fire1", "script line 2: expected hold NAME SECONDS"},
        {"axis \"Mouse X 1 1", "script line 2: a quote is not closed"},
        // Words from the script are escaped and cut, so a message stays one plain line.
        {"jump\x1b[2J", "script line 2: unknown command 'jump\\x1b[2J'"},
        {"it's", "script line 2: unknown command 'it\\'s'"},
        {"wait 1\x07", "script line 2: '1\\x07' is not a number of seconds"},
        {"click \"Pl\tay\"", "script line 2: no active object named Pl\\tay"},
        {"inspect Canvas/" + std::string(100, 'x'),
         "script line 2: no object at Canvas/" + std::string(57, 'x') + "..."},
        {"\xEF\xBB\xBF"
         "frames 1",
         "script line 2: unknown command '\\xef\\xbb\\xbfframes'"},
        // The lines of a recorded window session.
        {"step 2", "script line 2: '2' is not a frame time from 0 to 1 second"},
        {"step -0.01", "script line 2: '-0.01' is not a frame time from 0 to 1 second"},
        {"seed 1.5", "script line 2: '1.5' is not a whole number"},
        {"pointer 1", "script line 2: expected pointer X Y"},
        {"down 0 1 x", "script line 2: down: 'x' is not a number"},
        {"key Nope 1", "script line 2: key takes a key name and 1 (down) or 0 (up)"},
        {"play dino",
         "script line 2: expected play deer|dino|safari jungle|snow LEVEL, or "
         "play free VARIANT"},
        {"locate Canvas/Nothing", "script line 2: no object at Canvas/Nothing"},
        {"locate Player", "script line 2: Player is not on the screen"},
        // A device line left unapplied by frames that run past it.
        {"key Escape 1\nframes 1",
         "script line 3: 'frames' would run past 'key' on line 2 unapplied: put 'step SECONDS' "
         "before it"},
        {"motion 5 0\ninspect Canvas/Play\nkey W 1\nwait 1",
         "script line 5: 'wait' would run past 'motion' on line 2 unapplied: put 'step "
         "SECONDS' before it"},
    };
    for (auto& [line, expected] : cases) EXPECT_EQ(Run("frames 1\n" + line + "\n"), expected);
}

// A recorded session: the devices' events of a frame apply in that frame, with
// the frame's own time, and a press on the open view is a held shot.
TEST_F(ScriptRunner, RecordedFramesReplayTheirEventsAndTimes) {
    // Device lines wait for the next step. The press and the motion take effect in the 0.03 frame,
    // the 0.01 frame still holds the button, and the release comes with the 0.016 frame: one down,
    // two held frames.
    EXPECT_EQ(Run("step 0.02\nmotion 30 0\ndown 0 100 100\nstep 0.03\nstep 0.01\n"
                  "up 0 100 100\nstep 0.016\nlocate Canvas/Play\n"),
              "");
    auto* counter = GameObject::Find("Player")->GetComponent<FireCounter>();
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->heldFrames, 2);
    // The 30 pixels of motion count in one frame only; if they carried over to the next, the sum
    // would double.
    EXPECT_FLOAT_EQ(counter->axisSum, 30 * DeviceInput::kLookPerPixel);
    // The clock advances by the recorded times and not by the real ones: 0.02 + 0.03 + 0.01 +
    // 0.016 = 0.076.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.076, 1e-9);
    EXPECT_EQ(out.str(), "@ Canvas/Play at=0,0\n");
}

TEST_F(ScriptRunner, AByteOrderMarkStartsAScript) {
    // The literal is split because a hex escape takes in every hex digit that follows, and the c
    // of click is one. The mark is skipped only at the very start of a script; further down it
    // counts as part of a word.
    EXPECT_EQ(Run("\xEF\xBB\xBF"
                  "click Play\n"),
              "");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRunner, InspectAndTreePrintTheirLines) {
    // The slide comes first so that Zoom has a value other than its default to print.
    EXPECT_EQ(
        Run("slide Zoom 2.7\ninspect Timer_txt\ninspect Canvas/Locked\ninspect Zoom\ninspect Bar\n"
            "inspect Hidden\ninspect Backdrop\ninspect Sign\ninspect Deer\ninspect Stag\n"
            "inspect Doe\n"),
        "");
    // The fields depend on the components: interactable for a button, value for a slider, fill for
    // a filled image, colour for texts and images. Objects outside the canvas have no rectangle.
    EXPECT_EQ(out.str(),
              "@ Canvas/Timer_txt active=1 text='00:59' pos=0,0,0 yaw=0 color=#FFFFFF pitch=0 "
              "rect=0,0,0,0\n"
              "@ Canvas/Locked active=1 interactable=0 pos=0,0,0 yaw=0 pitch=0 rect=0,0,0,0\n"
              "@ Canvas/Zoom active=1 value=2.7 pos=0,0,0 yaw=0 pitch=0 rect=0,0,0,0\n"
              "@ Canvas/Bar active=1 fill=0.25 pos=0,0,0 yaw=0 color=#FFFFFF pitch=0 rect=0,0,0,0\n"
              // Not drawn, so no rectangle.
              "@ Canvas/Hidden active=0 interactable=1 pos=0,0,0 yaw=0 pitch=0\n"
              "@ Canvas/Backdrop active=1 pos=0,0,0 yaw=0 color=#FFFFFF pitch=0 rect=0,0,0,0\n"
              "@ Canvas/Sign active=1 text='It\\'s\\n\\x1b[31mred' pos=0,0,0 yaw=0 color=#FF800080 "
              "pitch=0 rect=0,0,0,0\n"
              "@ Herd/Deer active=1 pos=3,0,0 yaw=90 pitch=0\n"
              "@ Stag active=1 pos=1.23,0,1000.5 yaw=270 pitch=0\n"
              "@ Doe active=1 pos=0,0,0 yaw=0 pitch=0\n");
    // Drops the inspect lines, so the first line found below is the tree's own.
    out.str("");
    EXPECT_EQ(Run("tree\n"), "");
    std::string tree = out.str();
    EXPECT_EQ(tree.substr(0, tree.find('\n')),
              "@ Canvas active=1 tag=Untagged layer=0 components=");
    EXPECT_NE(tree.find("@ Canvas/Hidden active=0 tag=Untagged layer=0 components=Button\n"),
              std::string::npos);
    EXPECT_NE(tree.find("@ Player active=1 tag=Untagged layer=0 components=FireCounter\n"),
              std::string::npos);
    // Object names are escaped like texts, so a control character in a name cannot reach the
    // terminal.
    EXPECT_NE(tree.find("@ Canvas/Odd\\x1b[2Jname active=1 tag=Untagged layer=0 components=\n"),
              std::string::npos);
}

// Where an object faces however it is turned: rolling changes neither field,
// and tipped a quarter turn, where Euler angles lose the heading, it still reads.
TEST_F(ScriptRunner, InspectGivesTheHeadingAndPitchOfTiltedObjects) {
    // Pitch is the angle above the horizon, so it has the opposite sign of the Euler x: -30 prints
    // as 30. Tipped by 90, yaw and roll turn about the same axis and only their difference counts:
    // 60 - 20 = 40.
    const std::vector<std::pair<glm::vec3, std::string>> cases = {
        {{-30, 120, 25}, "yaw=120 pitch=30"},  // rolled
        {{45, 300, 0}, "yaw=300 pitch=-45"},
        {{90, 200, 0}, "yaw=200 pitch=-90"},  // a coin on its edge
        {{90, 60, 20}, "yaw=40 pitch=-90"},   // the same turn as (90, 40, 0)
        {{-90, 45, 0}, "yaw=45 pitch=90"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "Tilted_" + std::to_string(i);
        // Each case gets a name of its own, because the objects stay in the scene and inspect by
        // name needs a single match.
        GameObject::Create(name)->transform.SetEulerAngles(cases[i].first);
        out.str("");
        EXPECT_EQ(Run("inspect " + name + "\n"), "");
        EXPECT_EQ(out.str(), "@ " + name + " active=1 pos=0,0,0 " + cases[i].second + "\n");
    }
}

TEST_F(ScriptRunner, PressIsDownForOneFrameHoldAndAxisLastTheirTime) {
    auto* counter = GameObject::Find("Player")->GetComponent<FireCounter>();
    // The five frames after the press would raise heldFrames if the button stayed down.
    EXPECT_EQ(Run("frames 1\npress Fire1\nframes 5\n"), "");
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->heldFrames, 1);
    // Half a second is 30 frames at 60 a second, so heldFrames goes from 1 to 31 while downs grows
    // by one.
    EXPECT_EQ(Run("hold Fire1 0.5\nframes 5\n"), "");
    EXPECT_EQ(counter->downs, 2);
    EXPECT_EQ(counter->heldFrames, 31);
    // The sum adds up the axis value frame by frame: 0.5 * 1.0 * 60 frames a second = 30.
    EXPECT_EQ(Run("axis \"Mouse X\" 0.5 1.0\nframes 5\n"), "");
    EXPECT_FLOAT_EQ(counter->axisSum, 30.0f);
}

}  // namespace

namespace {

// What inspect tells a tester about the game's own scenes.
class InspectScenes : public AdsSceneFixture {
  protected:
    // The "@ ..." line of one object, or of `ad KIND`.
    std::string Line(const std::string& target) {
        // Cleared before the command runs, so the first line in the stream belongs to this target.
        out.str("");
        EXPECT_EQ(Run("inspect " + target + "\n"), "");
        const std::string line = out.str();
        return line.substr(0, line.find('\n'));
    }
    // KEY's value on the line, or "-" when the line has no KEY.
    std::string Field(const std::string& target, const std::string& key) {
        // The space before the key and the = after it keep "at" from matching inside "rect" or
        // another word. Those two characters are the 2 added to the key's length. A value ends at
        // the next space; for the last field find gives npos and substr runs to the end of the
        // line.
        const std::string line = Line(target);
        const auto at = line.find(" " + key + "=");
        if (at == std::string::npos) return "-";
        const auto from = at + key.size() + 2;
        return line.substr(from, line.find(' ', from) - from);
    }
};

// The rectangle each drawn element of a running level's HUD has on the layout;
// a hidden one, or an object that draws nothing itself, has none.
TEST_F(InspectScenes, TheHudGivesTheRectanglesItDraws) {
    Play(1, 0, 2);  // timed
    ASSERT_EQ(Run(kStartLevel), "");
    // A rectangle is left, top, width and height. The crosshair's is centred on 640,360 (620 + 20,
    // 340 + 20), and the timer is centred on the same x, 560 + 80.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Timer_txt", "560,20,160,50"},
        {"cross_img", "620,340,40,40"},
        {"Canvas/Hud/Timer", "-"},
        {"LevelComplete", "-"},
    };
    for (auto& [target, rect] : cases) EXPECT_EQ(Field(target, "rect"), rect) << Line(target);
}

TEST_F(InspectScenes, ABannerOnShowGivesItsRectangle) {
    ASSERT_NE(Launch(), nullptr);
    world().LoadNow(Scenes::kLevelSelect);
    RunFor(1);
    // The at field is the centre of the rectangle: 384 + 512 / 2 = 640 and 640 + 80 / 2 = 680.
    EXPECT_EQ(Line("ad smallBanner"),
              "@ ad smallBanner tier=H loaded=1 visible=1 view=H pos=Bottom at=640,680 "
              "rect=384,640,512,80");
}

// A coin stood on its edge spins about the vertical at 100 degrees a second:
// every tenth of a second its heading is 10 degrees on, and it faces down.
TEST_F(InspectScenes, ASpinningCoinOnItsEdgeKeepsASteadyHeading) {
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    const std::string coin = "dino_jungle/Level_1/pickups/coin_1";
    ASSERT_TRUE(Shown(coin));
    // Taken as the starting point, so the loop checks only differences and does not depend on how
    // far the coin had turned by now.
    int last = std::stoi(Field(coin, "yaw"));
    for (int sample = 0; sample < 12; ++sample) {
        // Six frames at 60 a second are the tenth of a second in which the coin turns by 10
        // degrees.
        ASSERT_EQ(Run("frames 6\n"), "");
        const int yaw = std::stoi(Field(coin, "yaw"));
        // Adding 360 before the remainder carries the step across north: from 355 to 5 gives (5 -
        // 355 + 360) % 360 = 10. The tolerance of 1 is for headings printed as whole degrees.
        EXPECT_NEAR((yaw - last + 360) % 360, 10, 1) << Line(coin);
        EXPECT_EQ(Field(coin, "pitch"), "-90") << Line(coin);
        last = yaw;
    }
}

// The triangles of what an object's mesh draws: a cylinder of 24 sides and two
// caps, a box; an interface element has none.
TEST_F(InspectScenes, AMeshObjectGivesItsTriangles) {
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    // The coin has 24 * 2 = 48 triangles around its side and 24 on each of its two caps, 96 in
    // all; the box has 6 faces of 2, which makes 12.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"dino_jungle/Level_1/pickups/coin_1", "96"},
        {"Raptor_1/Body", "12"},
        {"Timer_txt", "-"},
    };
    for (auto& [target, tris] : cases) EXPECT_EQ(Field(target, "tris"), tris) << Line(target);
}

}  // namespace
