// Every clip the game's scenes name has a sound made for it, and the made
// sounds are fit to play.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gameplay/LevelManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/kits/AS_HitReceiver.h"
#include "platform/kits/GunBase.h"
#include "platform/window/ClipSynth.h"
#include "platform/window/SoundDevice.h"
#include "scenes/LevelContent.h"
#include "state/SceneNames.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kRate = 44100;
// -1 dBFS: headroom under the full scale where a card clips.
const float kMostPeak = std::pow(10.0f, -1.0f / 20);

struct Use {
    bool loop = false;
    std::string where;  // the first scene that names it
};

class SoundClips : public SceneFixture {
  protected:
    // The clips named in the scene as it stands: sources' own clips, and the
    // one-shots the game's fields name.
    void Collect(const std::string& where) {
        auto note = [&](const std::string& clip, bool loop) {
            if (clip.empty()) return;
            auto [it, added] = used.try_emplace(clip, Use{loop, where});
            it->second.loop = it->second.loop || loop;
        };
        for (auto* s : GameObject::FindObjectsOfType<AudioSource>(true)) note(s->clip, s->loop);
        for (auto* g : GameObject::FindObjectsOfType<GunBase>(true)) note(g->SoundGunFire, false);
        for (auto* h : GameObject::FindObjectsOfType<AS_HitReceiver>(true))
            note(h->HitSound, false);
        for (auto* l : GameObject::FindObjectsOfType<LevelManager>(true)) {
            note(l->SFX_Elements.LevelCompleteSFX, false);
            note(l->SFX_Elements.LevelFailedSFX, false);
        }
    }

    std::map<std::string, Use> used;
};

float Peak(const std::vector<float>& s) {
    float most = 0;
    for (float x : s) most = std::max(most, std::abs(x));
    return most;
}

float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// The samples from second a to second b.
std::vector<float> Span(const std::vector<float>& s, double a, double b) {
    const auto from = std::min(s.size(), static_cast<size_t>(a * kRate));
    const auto to = std::min(s.size(), static_cast<size_t>(b * kRate));
    return {s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(std::max(from, to))};
}

// Where a sound's energy lies, in Hz: the slope's RMS against the level's.
double Brightness(const std::vector<float>& s) {
    double level = 0, slope = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        level += static_cast<double>(s[i]) * s[i];
        slope += static_cast<double>(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    return level > 0 ? kRate / (2 * std::numbers::pi) * std::sqrt(slope / level) : 0;
}

// How alike the clip is to itself some time later, at best: the loudness
// every 10 ms against itself shifted by half a second to half the clip. A
// short loop repeated comes out at 1.
double MostSelfAlike(const std::vector<float>& s) {
    constexpr size_t kWindow = kRate / 100;
    std::vector<double> loud;
    for (size_t i = 0; i + kWindow <= s.size(); i += kWindow)
        loud.push_back(Rms(std::vector<float>(s.begin() + static_cast<long>(i),
                                              s.begin() + static_cast<long>(i + kWindow))));
    double most = -1;
    for (size_t lag = 50; lag <= loud.size() / 2; ++lag) {
        const size_t n = loud.size() - lag;
        double ma = 0, mb = 0;
        for (size_t i = 0; i < n; ++i) ma += loud[i], mb += loud[i + lag];
        ma /= static_cast<double>(n);
        mb /= static_cast<double>(n);
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 0; i < n; ++i) {
            const double a = loud[i] - ma, b = loud[i + lag] - mb;
            ab += a * b, aa += a * a, bb += b * b;
        }
        if (aa > 0 && bb > 0) most = std::max(most, ab / std::sqrt(aa * bb));
    }
    return most;
}

TEST_F(SoundClips, EveryClipTheScenesNameHasItsOwnSound) {
    const auto scenes = world().buildList;  // a restart installs it afresh
    for (const auto& entry : scenes) {
        if (entry.buildIndex == Scenes::kGameplay) continue;  // needs a selection: below
        Restart();
        world().LoadNow(entry.buildIndex);
        Collect(entry.name);
    }
    // Each set's levels, one per kind of animal, so every species' voice is met.
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
    for (int set = 0; set < 6; ++set) {
        std::set<int> animals;
        const auto& levels = content.sets[static_cast<size_t>(set)];
        for (size_t level = 0; level < levels.size(); ++level) {
            if (!animals.insert(levels[level].animal).second) continue;
            Restart();
            Play(set / 2, set % 2, static_cast<int>(level) + 1);
            ASSERT_EQ(Run(kStartLevel), "");
            Collect(std::string(LevelContent::kSetNames[static_cast<size_t>(set)]) + " " +
                    std::to_string(level + 1));
        }
    }
    for (int variant = 0; variant < 6; ++variant) {
        Restart();
        PlayFree(variant);
        ASSERT_EQ(Run("frames 1\nclick HideInstruction_1\nclick skip_taturial\nwait 1\n"
                      "click start_game\nframes 1\n"),
                  "");
        Collect("free hunting " + std::to_string(variant));
    }

    for (const char* expected :
         {"rifle_shot", "level_music", "menu_music", "countdown", "level_complete", "level_failed",
          "steps_grass", "steps_snow", "kill_cue"})
        EXPECT_TRUE(used.count(expected)) << expected << " is no longer named by a scene";
    EXPECT_TRUE(
        std::any_of(used.begin(), used.end(), [](auto& u) { return u.first.ends_with("_roar"); }));

    for (const auto& [name, use] : used) {
        SCOPED_TRACE(name + " (" + use.where + ")");
        EXPECT_TRUE(ClipSynth::Knows(name));
        const ClipSynth::Clip clip = ClipSynth::Make(name, kRate);
        EXPECT_FALSE(clip.generic);
        EXPECT_GT(Peak(clip.samples), 0.05f);
        EXPECT_LT(Peak(clip.samples), kMostPeak);
        EXPECT_GT(Rms(clip.samples), 0.003f);
        if (!use.loop) continue;
        // Long enough that a loop is heard as one, and no click where it joins.
        EXPECT_TRUE(clip.loops);
        ASSERT_GE(clip.samples.size(), static_cast<size_t>(kRate / 2));
        EXPECT_LT(std::abs(clip.samples.back() - clip.samples.front()), 0.05f);
    }
}

TEST(ClipSynthTest, EveryMadeClipIsBoundedAtAnyRate) {
    std::vector<std::string> names = ClipSynth::Names();
    names.insert(names.end(), {"t-rex_roar", "lion_roar", "", "_roar", "no such clip"});
    for (int rate : {8000, 22050, 48000, 96000, 0, -1, 1 << 30}) {
        const int clamped = std::clamp(rate, 8000, 192000);
        for (const std::string& name : names) {
            SCOPED_TRACE(name + " at " + std::to_string(rate));
            const ClipSynth::Clip clip = ClipSynth::Make(name, rate);
            EXPECT_EQ(clip.generic, !ClipSynth::Knows(name));
            ASSERT_FALSE(clip.samples.empty());
            // A minute of music at most, a few seconds of anything else.
            EXPECT_LT(clip.samples.size(), static_cast<size_t>(clamped) * (clip.loops ? 60 : 8));
            EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(),
                                    [](float s) { return std::isfinite(s); }));
            EXPECT_GT(Peak(clip.samples), 0.05f);
            EXPECT_LT(Peak(clip.samples), kMostPeak);
        }
    }
}

TEST(ClipSynthTest, SpeciesRoarApartAndTheSameEveryTime) {
    const auto lion = ClipSynth::Make("lion_roar", kRate).samples;
    EXPECT_EQ(lion, ClipSynth::Make("lion_roar", kRate).samples);
    EXPECT_EQ(lion, ClipSynth::Make("lion_14_roar", kRate).samples);  // the 14th lion
    EXPECT_NE(lion, ClipSynth::Make("raptor_roar", kRate).samples);
    EXPECT_EQ(ClipSynth::SameAs("t-rex_2_roar"), "t-rex_roar");
    EXPECT_EQ(ClipSynth::SameAs("level_music"), "level_music");
    EXPECT_FALSE(ClipSynth::Knows("_roar"));
    EXPECT_FALSE(ClipSynth::Knows("roar"));
}

// Each tune is a long one that changes as it goes, not a bar or two over again.
TEST(ClipSynthTest, TheMusicIsALongTuneNotAShortLoop) {
    std::map<std::string, std::vector<float>> tunes;
    for (const char* name : {"level_music", "level_music_snow", "menu_music"}) {
        SCOPED_TRACE(name);
        const ClipSynth::Clip clip = ClipSynth::Make(name, kRate);
        EXPECT_TRUE(clip.loops);
        EXPECT_GE(clip.samples.size(), static_cast<size_t>(kRate) * 30);
        EXPECT_LT(MostSelfAlike(clip.samples), 0.95);
        // What the measure says of a four-second loop, as the music once was.
        std::vector<float> loop;
        for (int k = 0; k < 8; ++k)
            loop.insert(loop.end(), clip.samples.begin(), clip.samples.begin() + 4 * kRate);
        EXPECT_GT(MostSelfAlike(loop), 0.99);
        tunes[name] = clip.samples;
    }
    EXPECT_NE(tunes["level_music"], tunes["level_music_snow"]);
}

// A crack, then a rumble and echoes that carry on well after it.
TEST(ClipSynthTest, TheShotHasATail) {
    const std::vector<float> shot = ClipSynth::Make("rifle_shot", kRate).samples;
    ASSERT_GE(shot.size(), static_cast<size_t>(kRate));
    const float crack = Rms(Span(shot, 0, 0.1));
    EXPECT_GT(Rms(Span(shot, 0.1, 0.6)), crack * 0.1f);  // -20 dB of the crack and more
    EXPECT_GT(Rms(Span(shot, 0.6, 1.0)), crack * 0.01f);
    EXPECT_LT(Rms(Span(shot, shot.size() / double(kRate) - 0.1, 10)), crack * 0.03f);  // died away
    EXPECT_GT(Peak(Span(shot, 0, 0.01)), Peak(shot) * 0.99f);  // the loudest at the start
}

TEST(ClipSynthTest, TheKillCueIsAShortRisingChime) {
    ASSERT_TRUE(ClipSynth::Knows("kill_cue"));
    const ClipSynth::Clip cue = ClipSynth::Make("kill_cue", kRate);
    EXPECT_FALSE(cue.generic);
    EXPECT_FALSE(cue.loops);
    EXPECT_LT(cue.samples.size(), static_cast<size_t>(kRate) * 3 / 2);
    EXPECT_GT(Brightness(Span(cue.samples, 0.2, 0.5)),
              Brightness(Span(cue.samples, 0.0, 0.06)) * 1.4);  // it climbs
}

// A soft dull rustle on grass, a bright crunch on snow, about as loud.
TEST(ClipSynthTest, StepsOnGrassAndSnowDiffer) {
    const std::vector<float> grass = ClipSynth::Make("steps_grass", kRate).samples;
    const std::vector<float> snow = ClipSynth::Make("steps_snow", kRate).samples;
    EXPECT_EQ(grass.size(), snow.size());  // the same pace
    EXPECT_GT(Brightness(snow), Brightness(grass) * 3);
    const float ratio = Rms(snow) / Rms(grass);
    EXPECT_GT(ratio, 0.5f);
    EXPECT_LT(ratio, 2.0f);
}

// What can sound at once in a hunt adds up to less than -1 dBFS even where
// every peak falls together.
TEST(ClipSynthTest, AHuntsSoundsAtOnceStayBelowMinusOneDb) {
    auto peak = [](const char* name) { return Peak(ClipSynth::Make(name, kRate).samples); };
    const float music = std::max(peak("level_music"), peak("level_music_snow"));
    const float steps = std::max(peak("steps_grass"), peak("steps_snow"));
    EXPECT_LT(music + steps + peak("rifle_shot") + peak("kill_cue") + peak("countdown"), kMostPeak);
    EXPECT_LT(music + peak("bullet_fly") + peak("rifle_shot") + peak("kill_cue"), kMostPeak);
    EXPECT_LT(music + peak("level_complete") + peak("kill_cue"), kMostPeak);
    EXPECT_LT(peak("menu_music") + peak("button_click"), kMostPeak);
}

// The level's sounds mixed by the device into SDL's file driver, as a sound
// card would get them.
class SoundMix : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // faster than real time
        std::string notice, error;
        ASSERT_TRUE(device.Open(notice, error)) << error;
        ASSERT_EQ(device.Driver(), "disk");
        Play(0, 0, 1);
        ASSERT_EQ(Run(kStartLevel), "");
    }
    void TearDown() override {
        device.Close();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        std::filesystem::remove_all(folder);
        SceneFixture::TearDown();
    }

    static AudioSource* Source(const std::string& name) {
        for (auto* s : GameObject::FindObjectsOfType<AudioSource>(true))
            if (s->gameObject()->name == name) return s;
        return nullptr;
    }

    std::set<std::string> Heard() const {
        std::set<std::string> clips;
        for (const auto& v : device.Voices()) clips.insert(v.clip);
        return clips;
    }

    // The loudest sample the driver wrote, once it has two seconds more than
    // now: the device mixes in floats.
    float LoudestOfTheNextTwoSeconds() {
        constexpr std::uintmax_t kTwoSeconds = 2 * kRate * 2 * sizeof(float);  // stereo
        const std::uintmax_t from = std::filesystem::file_size(file);
        for (int wait = 0; wait < 30000 && std::filesystem::file_size(file) < from + kTwoSeconds;
             ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        device.Close();
        std::ifstream in(file, std::ios::binary);
        std::vector<float> mix(std::filesystem::file_size(file) / sizeof(float));
        in.read(reinterpret_cast<char*>(mix.data()),
                static_cast<std::streamsize>(mix.size() * sizeof(float)));
        EXPECT_GE(mix.size() * sizeof(float), from + kTwoSeconds) << "the driver stopped writing";
        return Peak(mix);
    }

    std::filesystem::path folder = MakeTempDir("mix");
    std::filesystem::path file = folder / "mix.raw";
    SoundDevice device;
};

// The music, steps, a shot and the kill cue: the levels of the clips alone
// keep them under -1 dBFS.
TEST_F(SoundMix, MusicStepsAShotAndTheKillCueMixBelowMinusOneDb) {
    AudioSource* music = Source("Background_SFX");
    AudioSource* steps = Source("footsteps_jungle");
    AudioSource* fx = Source("FXAudioSource");
    ASSERT_TRUE(music && steps && fx);
    ASSERT_EQ(music->clip, "level_music");
    steps->gameObject()->SetActive(true);  // walking, as the input shows it
    auto* gun = GameObject::FindObjectsOfType<GunBase>(true).at(0);
    ASSERT_TRUE(gun->audiosource);
    gun->audiosource->PlayOneShot(gun->SoundGunFire);
    fx->PlayOneShot("kill_cue");
    EXPECT_EQ(Heard(),
              (std::set<std::string>{"kill_cue", "level_music", "rifle_shot", "steps_grass"}));

    const float loudest = LoudestOfTheNextTwoSeconds();
    EXPECT_LT(loudest, kMostPeak);
    EXPECT_GT(loudest, 0.3f);  // the shot was heard
}

// Eight shots at once over the music add up to more than three times full
// scale; the device turns the pile-up down instead of clipping it.
TEST_F(SoundMix, APileUpOfLoudSoundsIsHeldBelowMinusOneDb) {
    AudioSource* fx = Source("FXAudioSource");
    ASSERT_TRUE(fx);
    AudioListener::pause = true;  // held, so that all of them start together
    device.Update();
    for (int k = 0; k < 8; ++k) fx->PlayOneShot("rifle_shot");
    AudioListener::pause = false;
    device.Update();
    EXPECT_EQ(Heard(), (std::set<std::string>{"level_music", "rifle_shot"}));

    const float loudest = LoudestOfTheNextTwoSeconds();
    EXPECT_LT(loudest, kMostPeak);
    EXPECT_GT(loudest, 0.5f);
}

}  // namespace
