/*
 * Checks the pieces a soak run is judged by: the verdict on a series of samples, the folding of
 * log lines into kinds, and the live counts, line listener and bounded logs of a running world.
 * The verdict tests need no world: Flat builds a steady series, a test alters a few samples, and
 * JudgeSoak must name just the figures that moved. The SoakCounts tests run on WorldFixture and
 * measure live counts against a baseline taken at their own start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Soak.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/kits/ScoreBoard.h"
#include "support/WorldFixture.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// n samples a minute apart, flat: 40 MiB of heap, 500 objects, 900 components.
std::vector<SoakSample> Flat(int n) {
    std::vector<SoakSample> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        SoakSample& s = samples[static_cast<size_t>(i)];
        // Starts at 60 s, not 0, so the first sample stands for the end of the first minute, which
        // the heap message speaks of.
        s.at = 60.0 * (i + 1);
        s.heap = 40 * kMiB;
        s.rss = 80 * kMiB;
        s.objects = 500;
        s.components = 900;
        s.sceneObjects = 480;
    }
    return samples;
}

TEST(SoakVerdict, JudgesEachFigure) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture; each works only on
        // the samples handed to it.
        void (*change)(std::vector<SoakSample>&);
        bool judgeRss;
        const char* failure;  // a piece of the one failure expected, or null for a pass
    };
    // The indexes below are chosen for 20 samples: 0 to 4 are the first quarter, 15 to 19 the
    // last, and the second half starts at 10. Changing the length passed to Flat in the loop would
    // move the cases to other quarters.
    const Case cases[] = {
        {"flat", [](auto&) {}, true, nullptr},
        {"heap 4.9% up", [](auto& s) { s.back().heap = (40 * kMiB) * 1049 / 1000; }, true, nullptr},
        {"heap 5.1% up", [](auto& s) { s.back().heap = (40 * kMiB) * 1051 / 1000; }, true,
         "heap grew 5.1%"},
        {"heap up, then back", [](auto& s) { s[10].heap = 60 * kMiB; }, true, nullptr},
        {"resident 10% up", [](auto& s) { s.back().rss = 88 * kMiB; }, true,
         "resident memory grew"},
        {"resident up, not judged", [](auto& s) { s.back().rss = 88 * kMiB; }, false, nullptr},
        // Objects swing by 20 early; the last quarter may reach 500 + 20 + 32.
        {"swing within the first quarter's",
         [](auto& s) {
             s[1].objects = 480;
             s[18].objects = 552;
         },
         true, nullptr},
        {"one past the first quarter's swing",
         [](auto& s) {
             s[1].objects = 480;
             s[18].objects = 553;
         },
         true, "live objects grew from 500"},
        {"components five a minute",
         [](auto& s) {
             // By the allowance worked out for objects, the first quarter gives a peak of 920 and
             // a swing of 20, so the limit is 972; the last sample reaches 995.
             for (size_t i = 0; i < s.size(); ++i) s[i].components = 900 + 5 * static_cast<long>(i);
         },
         true, "live components grew"},
        {"timed calls piling up", [](auto& s) { s.back().invokes = 33; }, true, "timed calls grew"},
        {"a warning once, late", [](auto& s) { s[15].warnings["LoadScene: no scene #"] = 1; }, true,
         nullptr},
        {"a warning twice, early",
         [](auto& s) {
             // Samples 0 and 3 are both in the first half: a repeat that has stopped is no
             // failure.
             s[0].warnings["SetParent: loop"] = 1;
             s[3].warnings["SetParent: loop"] = 1;
         },
         true, nullptr},
        {"a warning early and again late",
         [](auto& s) {
             s[0].warnings["SetParent: loop"] = 1;
             // Sample 12 is in the second half, hence two in all and one late. The lone late
             // warning in sample 15 above passes because nothing came before it.
             s[12].warnings["SetParent: loop"] = 1;
         },
         true, "warning repeated 2 times, 1 in the second half: SetParent: loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new series for each case, since change edits it in place.
        auto samples = Flat(20);
        c.change(samples);
        const SoakVerdict verdict = JudgeSoak(samples, c.judgeRss);
        if (!c.failure) {
            EXPECT_TRUE(verdict.pass);
            // The streamed part is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(verdict.failures.empty()) << verdict.failures.front();
            continue;
        }
        EXPECT_FALSE(verdict.pass);
        // Exactly one failure: moving one figure must not trip the check of another. It also
        // guards the index on the next line.
        ASSERT_EQ(verdict.failures.size(), 1u);
        EXPECT_NE(verdict.failures[0].find(c.failure), std::string::npos) << verdict.failures[0];
    }
}

TEST(SoakVerdict, NeedsEightSamplesAndNamesEveryFigureThatGrew) {
    EXPECT_FALSE(JudgeSoak(Flat(7), true).pass);
    EXPECT_FALSE(JudgeSoak({}, true).pass);
    EXPECT_TRUE(JudgeSoak(Flat(8), true).pass);

    // Two figures grow at once, and both must be reported, heap first. A quarter is two samples
    // here, so the last sample alone sets the last quarter's peak of 480 + 100 = 580.
    auto samples = Flat(8);
    samples.back().heap *= 2;
    samples.back().sceneObjects += 100;
    const SoakVerdict verdict = JudgeSoak(samples, true);
    ASSERT_EQ(verdict.failures.size(), 2u);
    EXPECT_EQ(verdict.failures[0],
              "heap grew 100.0% (40.0 MiB after the first minute, 80.0 MiB at the end)");
    EXPECT_EQ(verdict.failures[1],
              "scene objects grew from 480 (first quarter's peak) to 580 (last quarter's)");
}

TEST(SoakLineKind, FoldsNumbersAndBoundsTheText) {
    EXPECT_EQ(LineKind("999500"), "#");
    EXPECT_EQ(LineKind("level 12 of 20, 3.5 s"), "level # of #, #.# s");
    // The 31 is folded but the digit in the escape \x1b is kept: folding applies to the text's own
    // digits, not to those that escaping adds.
    EXPECT_EQ(LineKind("bad \x1b[31m byte"), "bad \\x1b[#m byte");
    EXPECT_EQ(LineKind(std::string(1000, 'a')).size(), 160u);
}

class SoakCounts : public WorldFixture {};

// The soak reads these; a count that drifts would report growth that is not there.
TEST_F(SoakCounts, LiveObjectsAndComponentsFollowCopiesAndDestruction) {
    // Counted from a baseline, as other objects may be alive already.
    const long objects = LiveCount<GameObject>::Live();
    const long components = LiveCount<Component>::Live();
    GameObject* templ = GameObject::CreateTemplate("Deer");
    templ->AddComponent<AudioSource>();
    GameObject::Create("Head", templ);
    templ->FindChild("Head")->AddComponent<AudioSource>();
    EXPECT_EQ(LiveCount<GameObject>::Live(), objects + 2);
    EXPECT_EQ(LiveCount<Component>::Live(), components + 2);

    std::vector<GameObject*> copies;
    // Each copy brings its child and both sources, so three copies add six objects and six
    // components to the two of each.
    for (int i = 0; i < 3; ++i) copies.push_back(GameObject::Instantiate(*templ));
    EXPECT_EQ(LiveCount<GameObject>::Live(), objects + 8);
    EXPECT_EQ(LiveCount<Component>::Live(), components + 8);

    for (GameObject* copy : copies) GameObject::Destroy(copy);
    GameObject::Destroy(templ->FindChild("Head")->GetComponent<AudioSource>());
    // The counts are read after a step, once the destruction has been carried out. Three Destroy
    // calls take six objects, children included.
    Step();
    EXPECT_EQ(LiveCount<GameObject>::Live(), objects + 2);
    EXPECT_EQ(LiveCount<Component>::Live(), components + 1);
    World::Reset();
    EXPECT_EQ(LiveCount<GameObject>::Live(), objects);
    EXPECT_EQ(LiveCount<Component>::Live(), components);
}

TEST_F(SoakCounts, TheListenerHearsLogAndWarningLinesUntilReset) {
    std::vector<std::string> heard;
    // The listener holds heard by reference, so it must be gone before this test returns; the
    // Reset below sees to that.
    Debug::SetListener([&](Debug::Line kind, std::string_view line) {
        heard.push_back(std::string(kind == Debug::Line::Warning ? "warn " : "log ") +
                        std::string(line));
    });
    Debug::Log("zoom");
    GameObject::DontDestroyOnLoad(GameObject::CreateTemplate("Loose"));
    Debug::Reset();
    Debug::Log("after");
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "log zoom", "warn DontDestroyOnLoad: Loose is not in the scene"}));
}

// What a long hunt adds to at every shot and kill keeps only its latest part.
TEST_F(SoakCounts, TheAudioLogAndTheScoreBoardStayBounded) {
    GameObject* rifle = GameObject::Create("Rifle");
    auto* source = rifle->AddComponent<AudioSource>();
    auto* board = GameObject::Create("ScoreBoard")->AddComponent<ScoreBoard>();
    // Three times the capacity, so old entries must be dropped however the log trims itself.
    for (size_t i = 0; i < 3 * AudioLog::kCapacity; ++i) {
        source->PlayOneShot("shot " + std::to_string(i));
        board->AddScore(10, 1.0f * static_cast<float>(i), "head");
    }
    EXPECT_LE(AudioLog::Entries().size(), AudioLog::kCapacity);
    // Leaves room for dropping old entries in blocks of up to a tenth, but not for emptying the
    // log.
    EXPECT_GE(AudioLog::Entries().size(), AudioLog::kCapacity * 9 / 10);
    EXPECT_EQ(AudioLog::Entries().back().clip,
              "shot " + std::to_string(3 * AudioLog::kCapacity - 1));
    EXPECT_LE(board->entries.size(), ScoreBoard::kKept);
    EXPECT_FLOAT_EQ(board->entries.back().distance, 3.0f * AudioLog::kCapacity - 1);
    // Score counts all the shots, 10 points times three capacities, even those whose entries are
    // gone.
    EXPECT_EQ(board->Score, static_cast<int>(30 * AudioLog::kCapacity));
}

}  // namespace
