/*
 * Checks what an AudioSource writes to AudioLog and how long it reports itself as playing, in a
 * world the tests advance frame by frame. Sources are started by activation or by direct calls,
 * then read back two ways: isPlaying() for the present state and the shared log for what was
 * started or stopped. Durations are counted in steps of a sixtieth of a second, so a 0.5 s clip
 * ends on step 30. Listener volume, listener pause and Time::timeScale are global state that the
 * tests set directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/WorldFixture.h"

namespace {

using Kind = AudioLog::Entry::Kind;

class AudioTest : public WorldFixture {
  protected:
    // A source whose fields are set before it is first enabled, as a scene builds it.
    AudioSource* MakeSource(const std::string& clip, bool playOnAwake, GameObject* parent) {
        // The object is made inactive first so that the final SetActive(true) is the source's
        // first enable. With playOnAwake set, that call is what starts the clip, so clip and
        // playOnAwake must be filled in before it.
        GameObject* o = GameObject::Create("Ambience", parent);
        o->SetActive(false);
        auto* source = o->AddComponent<AudioSource>();
        source->clip = clip;
        source->playOnAwake = playOnAwake;
        o->SetActive(true);
        return source;
    }

    // Flattens the log to "Kind clip" strings so a whole sequence can be compared at once. An
    // entry without a clip name keeps the space after its kind, as in "Stop ".
    static std::vector<std::string> Summary() {
        std::vector<std::string> out;
        for (auto& e : AudioLog::Entries()) {
            const char* kind = e.kind == Kind::Play      ? "Play"
                               : e.kind == Kind::OneShot ? "OneShot"
                                                         : "Stop";
            out.push_back(std::string(kind) + " " + e.clip);
        }
        return out;
    }
};

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    GameObject* forest = GameObject::Create("Forest");
    AudioSource* source = MakeSource("wind", true, forest);
    Step(3);
    ASSERT_EQ(AudioLog::Entries().size(), 1u);
    const auto& first = AudioLog::Entries()[0];
    EXPECT_EQ(first.objectPath, "Forest/Ambience");
    EXPECT_EQ(first.clip, "wind");
    EXPECT_EQ(first.kind, Kind::Play);
    // Playback starts inside MakeSource, before the three steps, so the entry carries frame 0. The
    // restarts below happen after them and carry frame 3.
    EXPECT_EQ(first.frame, 0);
    EXPECT_TRUE(source->isPlaying());

    forest->SetActive(false);  // silences without a Stop entry
    EXPECT_FALSE(source->isPlaying());
    forest->SetActive(true);
    source->SetEnabled(false);
    source->SetEnabled(true);
    // One entry from the first activation, one from the parent coming back and one from
    // re-enabling the component. Both ways of silencing the source leave no entry.
    EXPECT_EQ(Summary(), (std::vector<std::string>{"Play wind", "Play wind", "Play wind"}));
    EXPECT_EQ(AudioLog::Entries().back().frame, 3);

    MakeSource("birds", false, forest);
    EXPECT_EQ(AudioLog::Entries().size(), 3u);
}

TEST_F(AudioTest, InactiveOrDisabledSourcesPlayNothing) {
    GameObject* hidden = GameObject::Create("Hidden");
    auto* onHidden = hidden->AddComponent<AudioSource>();
    hidden->SetActive(false);
    auto* disabled = GameObject::Create("Muted")->AddComponent<AudioSource>();
    disabled->SetEnabled(false);
    auto* noClip = GameObject::Create("Empty")->AddComponent<AudioSource>();

    for (AudioSource* s : {onHidden, disabled}) {
        s->clip = "shot";
        s->Play();
        s->PlayOneShot("reload");
        EXPECT_FALSE(s->isPlaying());
    }
    // This source is active and enabled, so the missing clip name alone keeps both calls out of
    // the log.
    noClip->Play();
    noClip->PlayOneShot("");
    EXPECT_TRUE(AudioLog::Entries().empty());
}

TEST_F(AudioTest, AClipPlaysForItsLengthOfRealTimeAndALoopUntilStopped) {
    auto* once = GameObject::Create("Gun")->AddComponent<AudioSource>();
    once->clip = "shot";
    once->clipLength = 0.5f;
    auto* looped = GameObject::Create("River")->AddComponent<AudioSource>();
    looped->clip = "water";
    looped->loop = true;
    Time::timeScale = 0;  // a paused game still finishes its sounds

    once->Play();
    looped->Play();
    // At 60 steps a second the 0.5 s clip lasts 30 steps: still playing after 29, finished after
    // one more.
    Step(29);
    EXPECT_TRUE(once->isPlaying());
    Step();
    EXPECT_FALSE(once->isPlaying());
    once->Stop();  // nothing left to stop: no entry

    RunFor(10);
    EXPECT_TRUE(looped->isPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_EQ(Summary(), (std::vector<std::string>{"Play shot", "Play water", "Stop water"}));
}

TEST_F(AudioTest, OneShotsCountAsPlayingAndStopWithTheSource) {
    auto* source = GameObject::Create("Rifle")->AddComponent<AudioSource>();
    source->clipLength = 0.25f;
    source->volume = 0.5f;
    source->PlayOneShot("bolt", 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // The logged volume is the source's volume times the one-shot's own scale: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(AudioLog::Entries().back().volume, 0.25f);
    Step(15);
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot("bolt");
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // The one-shot's name goes into its own entry and not into the source's clip field, which was
    // never set, so the Stop entry has an empty name.
    EXPECT_EQ(Summary(), (std::vector<std::string>{"OneShot bolt", "OneShot bolt", "Stop "}));
}

TEST_F(AudioTest, PausedSourceKeepsItsPlace) {
    auto* source = GameObject::Create("Radio")->AddComponent<AudioSource>();
    source->clip = "song";
    source->Play();
    // No clipLength is set, and the default works out at one second: 30 steps before the pause and
    // 30 after it. The 120 steps spent paused use up none of it.
    Step(30);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Step(120);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Step(29);
    EXPECT_TRUE(source->isPlaying());
    Step();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ListenerPauseMarksEntriesAndVolumeScalesThem) {
    auto* source = GameObject::Create("Horn")->AddComponent<AudioSource>();
    source->clip = "call";
    AudioListener::SetVolume(2);  // clamps
    source->Play();
    AudioListener::pause = true;
    AudioListener::SetVolume(0.5f);
    source->Play();
    // Twice the clip's default length of 60 steps, so without the hold it would have ended.
    Step(120);  // the listener's pause holds the clip
    EXPECT_TRUE(source->isPlaying());
    source->mute = true;
    source->PlayOneShot("echo");

    auto& entries = AudioLog::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0].paused);
    EXPECT_FLOAT_EQ(entries[0].volume, 1);
    EXPECT_TRUE(entries[1].paused);
    EXPECT_FLOAT_EQ(entries[1].volume, 0.5f);
    // Muting does not suppress the entry; it is logged with volume 0.
    EXPECT_FLOAT_EQ(entries[2].volume, 0);
}

TEST_F(AudioTest, CopyOfAPlayingSourceStartsSilent) {
    GameObject* original = GameObject::Create("Bird");
    auto* source = original->AddComponent<AudioSource>();
    source->clip = "tweet";
    source->loop = true;
    source->Play();

    auto* copy = GameObject::Instantiate(*original)->GetComponent<AudioSource>();
    // The copy takes over the settings, clip and loop, but not the playback state.
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->clip, "tweet");
    EXPECT_TRUE(copy->loop);
}

}  // namespace
