/*
 * Checks audio sources through two records: AudioLog, which notes plays, one-shots and stops, and
 * a recording AudioOutput, which notes the calls a sound device would get. Tests build sources on
 * game objects, move frames on with Step and compare the records with exact lists. Step counts
 * stand for real time at 60 steps a second, so 30 steps end a clip of half a second. The two
 * records do not match one to one: a stop can reach the output without a log entry, and pauses and
 * volume changes reach only the output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioOutput.h"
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
        // A component added to an active object would be enabled at once, before clip and
        // playOnAwake are set. The object is therefore inactive while they are filled in, and
        // activating it is the first enable.
        GameObject* o = GameObject::Create("Ambience", parent);
        o->SetActive(false);
        auto* source = o->AddComponent<AudioSource>();
        source->clip = clip;
        source->playOnAwake = playOnAwake;
        o->SetActive(true);
        return source;
    }

    static std::vector<std::string> Summary() {
        std::vector<std::string> out;
        for (auto& e : AudioLog::Entries()) {
            // Whatever is neither Play nor OneShot is shown as Stop. A stop of a source without a
            // clip reads "Stop " with the space at the end.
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
    // Moves the frame on, so the first entry (frame 0) can be told from the later ones (frame 3).
    Step(3);
    ASSERT_EQ(AudioLog::Entries().size(), 1u);
    const auto& first = AudioLog::Entries()[0];
    EXPECT_EQ(first.objectPath, "Forest/Ambience");
    EXPECT_EQ(first.clip, "wind");
    EXPECT_EQ(first.kind, Kind::Play);
    EXPECT_EQ(first.frame, 0);
    EXPECT_TRUE(source->isPlaying());

    forest->SetActive(false);  // silences without a Stop entry
    EXPECT_FALSE(source->isPlaying());
    forest->SetActive(true);
    source->SetEnabled(false);
    source->SetEnabled(true);
    // One play each for the creation, the forest coming back and the component being enabled
    // again.
    EXPECT_EQ(Summary(), (std::vector<std::string>{"Play wind", "Play wind", "Play wind"}));
    EXPECT_EQ(AudioLog::Entries().back().frame, 3);

    // With playOnAwake off, enabling the source adds no entry.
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

    // These two have a clip but may not sound. The third source is the reverse, active but with
    // nothing to play, so it is tested apart.
    for (AudioSource* s : {onHidden, disabled}) {
        s->clip = "shot";
        s->Play();
        s->PlayOneShot("reload");
        EXPECT_FALSE(s->isPlaying());
    }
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
    // 29 steps are about 0.483 s of the 0.5 s clip; the next step reaches its end.
    Step(29);
    EXPECT_TRUE(once->isPlaying());
    Step();
    EXPECT_FALSE(once->isPlaying());
    once->Stop();  // nothing left to stop: no entry

    // Ten seconds go far beyond a single pass of the clip, so only the loop flag keeps it playing.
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
    // The entry holds the source volume times the one-shot scale: 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(AudioLog::Entries().back().volume, 0.25f);
    // 15 steps are the 0.25 s of clipLength, which also times one-shots.
    Step(15);
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot("bolt");
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // The stop names the source's own clip, which is empty here, and not the one-shot that was
    // sounding.
    EXPECT_EQ(Summary(), (std::vector<std::string>{"OneShot bolt", "OneShot bolt", "Stop "}));
}

TEST_F(AudioTest, PausedSourceKeepsItsPlace) {
    auto* source = GameObject::Create("Radio")->AddComponent<AudioSource>();
    source->clip = "song";
    source->Play();
    // 30 steps before the pause and 30 after it make up the default length of one second. The 120
    // paused steps between them must not count, or the clip would be over at UnPause.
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
    // A play under a paused listener is still logged, only marked as paused.
    source->Play();
    // Two seconds, twice the default clip length.
    Step(120);  // the listener's pause holds the clip
    EXPECT_TRUE(source->isPlaying());
    // Mute does not suppress the entry; it brings its volume to 0.
    source->mute = true;
    source->PlayOneShot("echo");

    auto& entries = AudioLog::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0].paused);
    EXPECT_FLOAT_EQ(entries[0].volume, 1);
    EXPECT_TRUE(entries[1].paused);
    EXPECT_FLOAT_EQ(entries[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(entries[2].volume, 0);
}

TEST_F(AudioTest, CopyOfAPlayingSourceStartsSilent) {
    GameObject* original = GameObject::Create("Bird");
    auto* source = original->AddComponent<AudioSource>();
    source->clip = "tweet";
    source->loop = true;
    source->Play();

    // The copy takes over the fields, such as clip and loop, but not the state of being in the
    // middle of a play.
    auto* copy = GameObject::Instantiate(*original)->GetComponent<AudioSource>();
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->clip, "tweet");
    EXPECT_TRUE(copy->loop);
}

}  // namespace

namespace {

// Every call the sources make to a sound card, one line each, sources by name.
class RecordingOutput : public AudioOutput {
  public:
    // Source ids to readable names, filled in by Named or by the test itself.
    std::map<std::uint64_t, std::string> names;
    std::vector<std::string> calls;

    // Installing and removing in constructor and destructor keeps the output from being called
    // through a pointer to a dead object.
    RecordingOutput() { Install(this); }
    ~RecordingOutput() override { Install(nullptr); }

    void Play(const Sound& s) override {
        std::ostringstream line;
        // Volume and scale are written apart as "0.5x0.5", since the output gets both and not
        // their product. A stream prints 1.0f as "1", where std::to_string would give "1.000000".
        line << (s.oneShot ? "oneshot " : "play ") << Name(s.source) << " " << s.clip
             << (s.loop ? " loop" : "") << " " << s.volume << "x" << s.scale;
        calls.push_back(line.str());
    }
    void Stop(std::uint64_t source) override { calls.push_back("stop " + Name(source)); }
    void SetPaused(std::uint64_t source, bool paused) override {
        calls.push_back((paused ? "pause " : "unpause ") + Name(source));
    }
    void SetVolume(std::uint64_t source, float volume) override {
        std::ostringstream line;
        line << "volume " << Name(source) << " " << volume;
        calls.push_back(line.str());
    }
    // Hands over the calls and leaves the list empty, so each check sees only what happened since
    // the last one.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

  private:
    std::string Name(std::uint64_t id) const {
        auto it = names.find(id);
        // A source without a name shows up as "#" and its id, so an unexpected call stays visible
        // in a failed comparison.
        return it == names.end() ? "#" + std::to_string(id) : it->second;
    }
};

using Calls = std::vector<std::string>;

class AudioOutputTest : public AudioTest {
  protected:
    AudioSource* Named(const std::string& name, const std::string& clip, bool loop = false) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        // Registered before the source can make a call, so none is recorded under a bare number.
        out.names[s->id()] = name;
        return s;
    }
    RecordingOutput out;
};

TEST_F(AudioOutputTest, PlaysPausesVolumesAndStopsReachTheOutput) {
    AudioSource* music = Named("Music", "level_music", true);
    AudioSource* gun = Named("Gun", "");
    gun->volume = 0.5f;
    AudioListener::SetVolume(0.25f);  // the device applies it, not the sources

    music->Play();
    gun->PlayOneShot("rifle_shot", 0.5f);
    // A negative scale is raised to 0, and the call is still sent.
    gun->PlayOneShot("rifle_shot", -1);
    EXPECT_EQ(out.Take(),
              (Calls{"play Music level_music loop 1x1", "oneshot Gun rifle_shot 0.5x0.5",
                     "oneshot Gun rifle_shot 0.5x0"}));

    // Only a change of state reaches the output: the second Pause and the second UnPause send
    // nothing.
    music->Pause();
    music->Pause();
    music->UnPause();
    music->UnPause();
    music->Pause();
    music->Play();  // plays on from a pause: no separate unpause
    EXPECT_EQ(out.Take(), (Calls{"pause Music", "unpause Music", "pause Music",
                                 "play Music level_music loop 1x1"}));

    // volume and mute are plain fields, so a change is noticed only when a frame runs; each one
    // needs a Step before the output hears of it.
    music->volume = 0.5f;
    Step();
    music->mute = true;
    Step(2);  // once per change, not per frame
    // Clamped to 1 before it is sent.
    gun->volume = 7;
    Step();
    EXPECT_EQ(out.Take(), (Calls{"volume Music 0.5", "volume Music 0", "volume Gun 1"}));

    music->Stop();
    // The first Stop already ended it, so a repeat sends nothing.
    music->Stop();
    gun->Stop();
    EXPECT_EQ(out.Take(), (Calls{"stop Music", "stop Gun"}));
}

// The device may still sound after a clip's length has run out here, so a
// stop reaches it even when nothing counts as playing; a source that never
// sounded sends nothing.
TEST_F(AudioOutputTest, SoundEndsWithItsSourceWhicheverWayTheSourceGoes) {
    AudioSource* a = Named("A", "steps_grass", true);
    AudioSource* b = Named("B", "zoom");
    AudioSource* c = Named("C", "countdown", true);
    AudioSource* silent = Named("Silent", "wind");
    b->clipLength = 0.1f;
    for (AudioSource* s : {a, b, c}) s->Play();
    RunFor(1);  // b's clip is over here
    // Throws away the three plays, so that only the endings are compared.
    out.Take();

    a->SetEnabled(false);
    a->SetEnabled(true);  // no playOnAwake: stays silent
    b->Stop();            // no log entry, but the device hears it
    c->gameObject()->SetActive(false);
    GameObject::Destroy(silent->gameObject());
    // Destroyed objects go away when the frame runs, so the check has to wait for this step.
    Step();
    EXPECT_EQ(out.Take(), (Calls{"stop A", "stop B", "stop C"}));

    c->gameObject()->SetActive(true);
    // Activation alone does not play it without playOnAwake. It has to sound again so that
    // destroying it has something to stop.
    c->Play();
    GameObject::Destroy(c->gameObject());
    Step();
    EXPECT_EQ(out.Take(), (Calls{"play C countdown loop 1x1", "stop C"}));
}

TEST_F(AudioOutputTest, ACopyIsItsOwnSourceAndWorldResetSilencesEverything) {
    AudioSource* bird = Named("Bird", "tweet", true);
    bird->Play();
    auto* copy = GameObject::Instantiate(*bird->gameObject())->GetComponent<AudioSource>();
    EXPECT_NE(copy->id(), bird->id());
    // The copy was not made by Named, so its name is added here before it plays.
    out.names[copy->id()] = "Copy";
    copy->Play();
    out.Take();
    World::Reset();  // what a scene load does to every source in it
    Calls calls = out.Take();
    // The order in which a reset takes sources down is not part of what is tested.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (Calls{"stop Bird", "stop Copy"}));
}

// The log is what scripts compare: a sound card must not change a byte of it.
TEST_F(AudioOutputTest, TheLogIsTheSameWithOrWithoutAnOutput) {
    // Runs the same calls each time and returns every field of the log as text. The listener's
    // pause is static, so it is set back to false before the lambda goes on, or the next run would
    // start paused.
    auto session = [this] {
        AudioSource* s = Named("Horn", "call");
        s->Play();
        s->PlayOneShot("echo", 0.5f);
        AudioListener::pause = true;
        s->Play();
        AudioListener::pause = false;
        s->Pause();
        Step(10);
        s->Stop();
        s->gameObject()->SetActive(false);
        Step();
        std::vector<std::string> lines;
        for (auto& e : AudioLog::Entries())
            lines.push_back(e.objectPath + " " + e.clip + " " + std::to_string(e.kind) + " " +
                            std::to_string(e.frame) + " " + std::to_string(e.volume) +
                            (e.paused ? " paused" : ""));
        return lines;
    };
    const auto with = session();
    AudioOutput::Install(nullptr);
    // The second run needs a fresh world and an empty log; otherwise the first run's entries and
    // frames would be in its result.
    World::Reset();
    const auto without = session();
    // Puts the recorder back, as it was when the test began.
    AudioOutput::Install(&out);
    EXPECT_EQ(with, without);
    // Play, one-shot, Play and Stop; the pause and the deactivation add nothing. The count also
    // keeps two empty logs from passing as equal.
    EXPECT_EQ(with.size(), 4u);
}

}  // namespace
