// Every clip the game's scenes name has a sound made for it, and the made
// sounds are fit to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gameplay/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/kits/AS_HitReceiver.h"
#include "platform/kits/GunBase.h"
#include "platform/window/ClipSynth.h"
#include "scenes/LevelContent.h"
#include "state/SceneNames.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kRate = 44100;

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

    for (const char* expected : {"rifle_shot", "level_music", "menu_music", "countdown",
                                 "level_complete", "level_failed", "steps_grass", "steps_snow"})
        EXPECT_TRUE(used.count(expected)) << expected << " is no longer named by a scene";
    EXPECT_TRUE(
        std::any_of(used.begin(), used.end(), [](auto& u) { return u.first.ends_with("_roar"); }));

    for (const auto& [name, use] : used) {
        SCOPED_TRACE(name + " (" + use.where + ")");
        EXPECT_TRUE(ClipSynth::Knows(name));
        const ClipSynth::Clip clip = ClipSynth::Make(name, kRate);
        EXPECT_FALSE(clip.generic);
        EXPECT_GT(Peak(clip.samples), 0.2f);
        EXPECT_GT(Rms(clip.samples), 0.01f);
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
            EXPECT_LT(clip.samples.size(), static_cast<size_t>(clamped) * 8);  // a few seconds
            EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(),
                                    [](float s) { return std::isfinite(s) && std::abs(s) <= 1; }));
            EXPECT_GT(Peak(clip.samples), 0.2f);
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

}  // namespace
