// The sound card on SDL's dummy driver, so these run on a machine without one.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/window/SoundDevice.h"
#include "state/SceneNames.h"
#include "support/SceneFixture.h"

namespace {

using Names = std::vector<std::string>;

// The dummy driver plays in real time: the one-shots here are the longest
// clips, so that none ends by itself while it is looked at.
constexpr const char* kLong = "menu_music";
constexpr const char* kLonger = "level_music";

// The device's channels as "clip [loop] [paused]", sorted.
Names Heard(const SoundDevice& device) {
    Names out;
    for (const auto& v : device.Voices())
        out.push_back(v.clip + (v.loop ? " loop" : "") + (v.paused ? " paused" : ""));
    std::sort(out.begin(), out.end());
    return out;
}

class SoundDeviceTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(device.Open(notice, error)) << error;
    }
    void TearDown() override {
        device.Close();
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // whatever a test set, for the next
        SceneFixture::TearDown();
    }

    AudioSource* Source(const std::string& name, const std::string& clip, bool loop) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }

    SoundDevice device;
    std::string notice;
};

TEST_F(SoundDeviceTest, OpensOnTheDummyDriverAndClosesCleanly) {
    EXPECT_EQ(device.Driver(), "dummy");
    EXPECT_EQ(notice, "hunt: playing silent on the dummy driver");
    EXPECT_NE(AudioOutput::Current(), nullptr);
    std::string error;
    EXPECT_TRUE(device.Open(notice, error));  // twice is harmless

    device.Close();
    EXPECT_EQ(AudioOutput::Current(), nullptr);
    AudioSource* s = Source("After", kLong, false);
    s->Play();  // only the log hears it now
    EXPECT_TRUE(device.Voices().empty());
    device.Close();
    ASSERT_TRUE(device.Open(notice, error)) << error;
    s->Play();
    EXPECT_EQ(Heard(device), Names{"menu_music"});
}

// A machine whose sound does not open plays on, silent, and says why in one line.
TEST_F(SoundDeviceTest, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
    device.Close();
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::string error;
    notice.clear();
    ASSERT_TRUE(device.Open(notice, error)) << error;
    EXPECT_EQ(device.Driver(), "dummy");
    EXPECT_TRUE(notice.starts_with("hunt: no sound device (")) << notice;
    EXPECT_TRUE(notice.ends_with("); playing silent on the dummy driver")) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    Source("Music", "level_music", true)->Play();
    EXPECT_EQ(Heard(device), Names{"level_music loop"});
}

TEST_F(SoundDeviceTest, ChannelsFollowTheSourcesAndTheListener) {
    AudioSource* steps = Source("Steps", "steps_snow", true);
    AudioSource* gun = Source("Gun", "", false);
    steps->Play();
    gun->PlayOneShot(kLong);
    EXPECT_EQ(Heard(device), (Names{"menu_music", "steps_snow loop"}));
    steps->Play();  // restarts: still one channel
    EXPECT_EQ(Heard(device), (Names{"menu_music", "steps_snow loop"}));

    steps->Pause();
    EXPECT_EQ(Heard(device), (Names{"menu_music", "steps_snow loop paused"}));

    // The listener's pause holds everything; what is asked meanwhile waits.
    AudioListener::pause = true;
    device.Update();
    gun->PlayOneShot(kLonger);
    EXPECT_EQ(Heard(device), (Names{"menu_music paused", "steps_snow loop paused"}));
    EXPECT_EQ(device.Waiting(), 1u);
    AudioListener::pause = false;
    device.Update();
    EXPECT_EQ(Heard(device), (Names{"level_music", "menu_music", "steps_snow loop paused"}));
    EXPECT_EQ(device.Waiting(), 0u);
    steps->UnPause();
    EXPECT_EQ(Heard(device), (Names{"level_music", "menu_music", "steps_snow loop"}));

    steps->volume = 0.5f;
    Step();
    for (const auto& v : device.Voices())
        EXPECT_EQ(v.volume, v.clip == "steps_snow" ? 64 : 128) << v.clip;

    gun->Stop();
    EXPECT_EQ(Heard(device), Names{"steps_snow loop"});
    steps->SetEnabled(false);
    EXPECT_TRUE(Heard(device).empty());

    steps->SetEnabled(true);
    steps->Play();
    GameObject::Destroy(steps->gameObject());
    Step();
    EXPECT_TRUE(Heard(device).empty());
}

TEST_F(SoundDeviceTest, AStoppedPausedSourceLeavesNothingWaiting) {
    AudioSource* gun = Source("Gun", "", false);
    gun->PlayOneShot(kLong);
    gun->Pause();
    gun->PlayOneShot(kLonger);  // a paused source holds its one-shots too
    EXPECT_EQ(Heard(device), Names{"menu_music paused"});
    EXPECT_EQ(device.Waiting(), 1u);
    gun->Stop();
    EXPECT_EQ(device.Waiting(), 0u);
    gun->UnPause();
    EXPECT_TRUE(Heard(device).empty());
}

TEST_F(SoundDeviceTest, AnUnknownClipBlipsAndSaysSoOnce) {
    AudioSource* s = Source("Odd", "no_such_clip", false);
    s->Play();
    s->Play();
    EXPECT_EQ(Heard(device), Names{"no_such_clip"});
    auto warnings = Debug::Warnings();
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         "hunt: no sound made for clip 'no_such_clip'; it plays a blip"),
              1);
}

// A scene load ends every sound of the old scene; a surviving object keeps its own.
TEST_F(SoundDeviceTest, ASceneLoadSilencesAllButTheSurvivors) {
    Play(0, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    Names before = Heard(device);
    EXPECT_TRUE(std::count(before.begin(), before.end(), "level_music loop")) << before.size();

    GameObject* radio = GameObject::Create("Radio");
    GameObject::DontDestroyOnLoad(radio);
    auto* kept = radio->AddComponent<AudioSource>();
    kept->clip = "countdown";
    kept->loop = true;
    kept->Play();

    world().RequestLoad(Scenes::kMainMenu);
    Step(2);
    EXPECT_EQ(Heard(device), (Names{"countdown loop", "menu_music loop"}));
}

}  // namespace
