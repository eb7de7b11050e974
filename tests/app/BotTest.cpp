#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "Bot.h"
#include "gameplay/DamageManager.h"
#include "gameplay/GunHanddle.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Random.h"
#include "platform/kits/GunBase.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/PrefsStore.h"
#include "state/Preferences.h"
#include "state/PrefsKeys.h"
#include "support/Process.h"
#include "support/SceneFixture.h"

namespace {

// line is before + a time such as "41.2" + after.
bool Timed(const std::string& line, const std::string& before, const std::string& after) {
    if (line.size() < before.size() + after.size() + 3 || line.rfind(before, 0) != 0 ||
        line.compare(line.size() - after.size(), after.size(), after) != 0)
        return false;
    const std::string t = line.substr(before.size(), line.size() - before.size() - after.size());
    const auto dot = t.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 2 != t.size()) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (i != dot && !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    return true;
}

TEST(BotLook, TurnsTheShortWayAtAFlicksPaceAtMost) {
    struct Case {
        glm::vec2 current, wanted;
        float sensitivity, maxStep;
        glm::vec2 input;
    } cases[] = {
        {{0, 0}, {5, 0}, 1, 12, {5, 0}},        // yaw right is Mouse X
        {{0, 0}, {0, 5}, 1, 12, {0, -5}},       // looking down is Mouse Y negative
        {{170, 0}, {-170, 0}, 1, 30, {20, 0}},  // across the seam, not the long way round
        {{-170, 0}, {170, 0}, 1, 30, {-20, 0}},
        {{0, 0}, {30, 40}, 1, 10, {6, -8}},  // capped along the same line
        {{0, 0}, {4, 0}, 2, 12, {2, 0}},     // a livelier mouse needs less
        {{0, 0}, {4, 0}, 0, 12, {0, 0}},     // a dead mouse: nothing to feed
        {{0, 0}, {NAN, 0}, 1, 12, {0, 0}},
    };
    for (const auto& c : cases) {
        const glm::vec2 got = Bot::LookInput(c.current, c.wanted, c.sensitivity, c.maxStep);
        EXPECT_NEAR(got.x, c.input.x, 1e-4f) << c.current.x << " to " << c.wanted.x;
        EXPECT_NEAR(got.y, c.input.y, 1e-4f) << c.current.y << " to " << c.wanted.y;
    }
}

class BotRun : public SceneFixture {
  protected:
    int Hunt(int mode, int environment, int level, const std::string& label, double seconds) {
        Random::InitState(7);
        Play(mode, environment, level);
        report.str("");
        return RunBot(label, false, seconds, report);
    }
    std::string Line() const {
        std::string line = report.str();
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }
    std::ostringstream report;
};

// Level 1 brings every panel: the instruction, the tutorial and the cut-scene's start.
TEST_F(BotRun, WinsTheFirstLevelThroughItsPanelsAndTheLevelIsSaved) {
    EXPECT_EQ(Hunt(1, 0, 1, "dino jungle 1", 300), 0);
    EXPECT_TRUE(Timed(Line(), "bot: dino jungle 1 complete in ", " s")) << Line();
    EXPECT_EQ(PrefsStore::Current().Get(Keys::taturial), 1);  // skipped, as a player may
    EXPECT_EQ(Preferences::Instance().Level_new(), 2);
    // Both raptors fell to the rifle, the second to the slow-motion finisher.
    const auto lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "kill remaining animals"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "direct kill"), 1);
}

// A level from each mode: prey, predators, and the jeep's seat where the bot waits.
TEST_F(BotRun, WinsTheSameWayEveryTimeWithTheSameSeed) {
    struct Case {
        int mode, environment, level;
        const char* label;
    } cases[] = {
        {0, 0, 4, "deer jungle 4"}, {1, 1, 5, "dino snow 5"}, {2, 0, 3, "safari jungle 3"}};
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (int run = 0; run < 2; ++run) {
            Restart();
            EXPECT_EQ(Hunt(c.mode, c.environment, c.level, c.label, 600), 0) << Line();
            lines.push_back(Line());
        }
        EXPECT_EQ(lines[0], lines[1]);
        EXPECT_NE(lines[0].find(" complete in "), std::string::npos) << lines[0];
    }
}

// The first deer level's deer put where the bot must walk: far off in the open,
// or near but behind a wall it has to go round.
TEST_F(BotRun, WalksUpToAnAnimalOutOfRangeOrOutOfSight) {
    struct Case {
        float deerAt;  // metres straight ahead
        float wallAt;  // metres ahead; 0: none
        float walked;  // metres at least
    } cases[] = {{160, 0, 60}, {45, 8, 2}};
    for (const auto& c : cases) {
        Restart();
        Random::InitState(7);
        Play(0, 0, 2);
        ASSERT_EQ(Run(kStartLevel), "");
        GameObject* player = LevelManager::Instance()->PlayerMain.Get();
        const glm::vec3 start = player->transform.Position();
        const glm::vec3 ahead = player->transform.Forward() * glm::vec3(1, 0, 1);
        const glm::vec3 side{ahead.z, 0, -ahead.x};
        float step = 0;
        for (DamageManager* health : GameObject::FindObjectsOfType<DamageManager>())
            if (!health->IsPlayer) {
                health->gameObject()->transform.SetPosition(start + ahead * c.deerAt + side * step +
                                                            glm::vec3(0, -1.6f, 0));
                step += 1.5f;
                // Standing still, so that only the bot's walk can clear the view.
                if (auto* legs = health->gameObject()->GetComponent<NavMeshAgent>())
                    legs->SetEnabled(false);
            }
        if (c.wallAt > 0) {
            GameObject* wall = GameObject::Create("wall");
            wall->transform.SetPosition(start + ahead * c.wallAt);
            wall->transform.LookAt(start + ahead * (c.wallAt + 1));
            wall->AddComponent<BoxCollider>()->size = {8, 6, 1};
        }
        report.str("");
        EXPECT_EQ(RunBot("deer jungle 2", false, 60, report), 0) << Line();
        EXPECT_GT(glm::distance(player->transform.Position(), start), c.walked) << c.deerAt;
    }
}

TEST_F(BotRun, AHuntThatDoesNotEndInTimeIsAFailureThatSaysWhy) {
    EXPECT_EQ(Hunt(1, 0, 2, "dino jungle 2", 0.5), 1);
    EXPECT_EQ(Line(), "bot: dino jungle 2 failed in 0.5 s: still hunting at the time limit");

    // A rifle that is never ready again: the deer outlast the level's minute.
    Restart();
    Random::InitState(7);
    Play(0, 0, 3);
    Run("frames 1");
    LevelManager::Instance()->PlayerMain->GetComponent<GunHanddle>()->CurrentGun()->FireRate = 1e9f;
    report.str("");
    EXPECT_EQ(RunBot("deer jungle 3", false, 300, report), 1);
    EXPECT_TRUE(Timed(Line(), "bot: deer jungle 3 failed in ", " s: out of time")) << Line();
}

// Raptors that are never shot run the player down.
TEST_F(BotRun, APlayerWhoCannotShootIsKilledByThePredators) {
    Random::InitState(7);
    Play(1, 0, 2);
    Run("frames 1");
    LevelManager::Instance()->PlayerMain->GetComponent<GunHanddle>()->CurrentGun()->FireRate = 1e9f;
    EXPECT_EQ(RunBot("dino jungle 2", false, 300, report), 1);
    EXPECT_TRUE(Timed(Line(), "bot: dino jungle 2 failed in ", " s: killed by the animals"))
        << Line();
}

TEST(BotCommandLine, NeedsAHeadlessLevelAndNoScript) {
    const std::vector<std::vector<std::string>> refused = {
        {"--headless", "--bot"},
        {"--headless", "--bot", "--play", "dino", "jungle", "1", "--script", "/dev/null"},
        {"--bot", "--play", "dino", "jungle", "1"},
    };
    for (auto args : refused) {
        args.insert(args.end(), {"--data-dir", "/nonexistent-hunt-bot"});
        auto r = RunHuntBinary(args);
        EXPECT_EQ(r.code, 2) << args[1];
        EXPECT_EQ(r.err, "hunt: --bot plays a --play level headless, without --script\n");
    }
}

}  // namespace
