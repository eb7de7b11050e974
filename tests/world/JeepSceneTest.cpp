// The safari jeep in the built gameplay scene: the player rides it round its
// trail from the level's start, and it stays clear of the scenery and animals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/kits/WaypointGroup.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Renderer.h"
#include "scenes/GameplayParts.h"
#include "scenes/LevelContent.h"
#include "state/GameManager.h"
#include "support/SceneFixture.h"
#include "world/WaypointController.h"
#include "world/for_reflection_prob.h"
#include "world/jeep_positon_handler.h"

namespace {

// Plays whole levels in the built scene through text scripts and stretches of game time, then
// checks the jeep, its rider and the logged lines. A test starts a level with Play or PlayFree,
// clicks through the opening panels with Run, and only then asks the fixture's helpers. Ride
// collects the player's places, and ExpectAlongTheRoute holds them against the trail through
// OffRoute, while ExpectRiding checks the seat. The clearance test uses the same OffRoute with
// fixed places instead of driven ones.
constexpr int kSafari = 2, kDeer = 0, kJungle = 0, kSnow = 1;
// The jeep takes its next waypoint this near the last: it cuts corners by as much.
constexpr float kArrival = 0.1f;

// Works in x and z only, so height does not count. Clamping t makes a point beyond an end measure
// to that end: from (13, 5, 4) to the segment (0, 0, 0) to (10, 0, 0), t is 1.3, cut to 1, and the
// distance is that of (3, 4), 5. The ends must differ in x or z, as their squared distance is the
// divisor.
float FlatDistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 ab{b.x - a.x, b.z - a.z}, ap{p.x - a.x, p.z - a.z};
    const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(ap - ab * t);
}

class JeepScene : public SceneFixture {
  protected:
    // Looked up anew at each call rather than kept in a field, since Restart in the middle of a
    // test would leave a stored pointer behind.
    GameObject* Jeep() { return Gameplay_Manager::instance->jeep.Get(); }
    GameObject* Player() { return LevelManager::Instance()->PlayerMain.Get(); }
    std::vector<glm::vec3> Route() {
        std::vector<glm::vec3> points;
        for (auto& w : GameObject::Find("jeep_route")->GetComponent<WaypointGroup>()->wayPoints)
            points.push_back(w->transform.Position());
        return points;
    }
    // How far p stands from the trail, on the ground.
    float OffRoute(const glm::vec3& p) {
        const auto route = Route();
        float best = 1e9f;
        // The modulo closes the loop: of four waypoints, the last pass measures against the side
        // from 3 back to 0.
        for (size_t i = 0; i < route.size(); ++i)
            best =
                std::min(best, FlatDistanceToSegment(p, route[i], route[(i + 1) % route.size()]));
        return best;
    }
    // Compares whole lines, so "index waypoint1" does not count "index waypoint10".
    int Count(const std::string& line) const {
        auto lines = Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // The player rides: seated on the jeep at eye height, its own collider off.
    void ExpectRiding() {
        // A failed assertion here leaves this helper only; the calling test goes on.
        ASSERT_TRUE(Jeep()->activeInHierarchy());
        EXPECT_EQ(Player()->parent(), Jeep());
        EXPECT_FALSE(Player()->GetComponent<CharacterController>()->enabled());
        // In the jeep's own space the seat is the same point wherever the jeep stands and
        // whichever way it faces.
        const glm::vec3 seat =
            Jeep()->transform.InverseTransformPoint(Player()->transform.Position());
        EXPECT_NEAR(glm::length(seat - glm::vec3(0, 1.6f, 0)), 0.0f, 1e-3f);
    }
    std::string Windscreen() {
        return Jeep()->FindChild("windscreen")->GetComponent<Renderer>()->material;
    }
    // Samples the player's world position every half second for that long.
    std::vector<glm::vec3> Ride(double seconds) {
        std::vector<glm::vec3> at;
        // The first sample comes half a second after the call, so Ride(10) gives 20 places with 19
        // gaps between them.
        for (int i = 0; i < static_cast<int>(seconds * 2); ++i) {
            RunFor(0.5);
            at.push_back(Player()->transform.Position());
        }
        return at;
    }
    // Adds up straight lines between samples, which cut the corners and miss the first half
    // second. At 5 m/s, Ride(10) can show at most 19 x 2.5 = 47.5 m, so the 45 m asked for leaves
    // little room; a longer sampling step would shorten the sum further.
    void ExpectAlongTheRoute(const std::vector<glm::vec3>& at, float metres) {
        float travelled = 0;
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_LE(OffRoute(at[i]), kArrival) << i;
            EXPECT_NEAR(at[i].y, 1.6f, 1e-3f) << i;
            if (i) travelled += glm::distance(at[i], at[i - 1]);
        }
        EXPECT_GT(travelled, metres);
    }
};

TEST_F(JeepScene, ASafariLevelDrivesThePlayerRoundTheTrailFromItsStart) {
    Play(kSafari, kJungle, 3);
    // Stops before start_game, so the jeep still stands on its start and can be compared with the
    // placement exactly.
    ASSERT_EQ(Run("frames 1\nclick HideInstruction\n"), "");
    auto* handler = Jeep()->GetComponent<jeep_positon_handler>();
    // The table is indexed from 0 and levels count from 1, so level 3 reads entry 2.
    const int k = handler->start_point.at(2);
    EXPECT_EQ(Count("index waypoint" + std::to_string(k)), 1);
    EXPECT_EQ(glm::distance(
                  Jeep()->transform.Position(),
                  handler->jeep_position->GetChild(static_cast<size_t>(k))->transform.Position()),
              0.0f);
    ExpectRiding();
    EXPECT_EQ(Windscreen(), "glass");

    ASSERT_EQ(Run("click skip_taturial\nwait 1\nclick start_game\n"), "");
    const auto at = Ride(30);
    ExpectAlongTheRoute(at, 5.0f * 30 * 0.9f);
    ExpectRiding();
    // It went on from its start, in the route's order.
    EXPECT_NE(Jeep()->GetComponent<WaypointController>()->targetWaypointIndex, k);

    // The pause freezes the drive; the resume drives on.
    ASSERT_EQ(Run("click PauseGame\n"), "");
    const glm::vec3 paused = Player()->transform.Position();
    RunFor(2);
    EXPECT_EQ(Player()->transform.Position(), paused);
    ASSERT_EQ(Run("click ResumeGame\nwait 1\n"), "");
    // A second's drive is about 5 m; the lower bound allows for a corner within it.
    EXPECT_GT(glm::distance(Player()->transform.Position(), paused), 4.0f);
}

TEST_F(JeepScene, TheSnowSafariAndFreeSafariRideTheJeepToo) {
    Play(kSafari, kSnow, 20);
    ASSERT_EQ(Run(kStartLevel), "");
    ExpectRiding();
    EXPECT_EQ(Windscreen(), "ice");  // the windscreen shows the snow
    ExpectAlongTheRoute(Ride(10), 45.0f);

    Restart();
    PlayFree(4);
    ASSERT_EQ(
        Run("frames 1\nclick HideInstruction_1\nclick skip_taturial\nwait 1\nclick start_game\n"),
        "");
    EXPECT_EQ(Count("free mode4"), Count("free safari") + 1);  // each time the rig is shown
    ExpectRiding();
    ExpectAlongTheRoute(Ride(10), 45.0f);
}

TEST_F(JeepScene, LionsBitingTheJeepHurtItsRiderUntilTheLevelFails) {
    for (int environment : {kJungle, kSnow}) {
        SCOPED_TRACE(environment == kSnow ? "snow" : "jungle");
        Restart();
        Play(kSafari, environment, 20);  // the pride comes after the jeep
        ASSERT_EQ(Run(kStartLevel), "");
        ExpectRiding();
        // The jeep has health of its own, apart from the player's, and it is this one the bites
        // must bring down.
        auto* health = Jeep()->GetComponent<DamageManager>();
        ASSERT_NE(health, nullptr);
        EXPECT_TRUE(health->IsPlayer);
        EXPECT_EQ(health->hp, Player()->GetComponent<DamageManager>()->hp);

        // Ends as soon as the panel shows, and after 120 s at the latest, so a level that does not
        // fail cannot hang the test.
        for (int second = 0; second < 120 && !Shown("LevelFailed"); ++second) RunFor(1);
        EXPECT_TRUE(Shown("LevelFailed"));
        // Three attacks leave 10, still enough to live on; the fourth ends it.
        EXPECT_EQ(Count("doing attack"), 4);  // 30 each from 100
        EXPECT_EQ(Count("level fail"), 1);    // killed, not out of time
        EXPECT_LT(health->hp, 1);
        EXPECT_GT(LevelManager::Instance()->LevelTime, 0.0f);
        EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    }
}

TEST_F(JeepScene, OnFootTheJeepStaysHiddenAndThePlayerWalks) {
    Play(kDeer, kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    EXPECT_FALSE(Jeep()->activeInHierarchy());
    EXPECT_EQ(Player()->parent(), nullptr);
    EXPECT_TRUE(Player()->GetComponent<CharacterController>()->enabled());
    // Searching backwards from position 0 can match only at the very start of a line, so this says
    // that no line begins with those words.
    for (const std::string& line : Lines())
        EXPECT_EQ(line.rfind("index waypoint", 0), std::string::npos);
}

TEST_F(JeepScene, EverySafariLevelHasAStartOnTheTrailClearOfTreesRocksAndAnimals) {
    const LevelContent content = LevelContent::Load(AssetPath("levels.json"));
    Play(kSafari, kJungle, 1);
    // Gives the waypoint group a frame to read its children before Route asks for them.
    Step();
    auto* handler = Jeep()->GetComponent<jeep_positon_handler>();
    const auto route = Route();
    for (int env : {kJungle, kSnow}) {
        const size_t levels = content.Set(kSafari, env).size();
        // Both environments share one table, so it has to cover the longer of the two sets.
        ASSERT_GE(handler->start_point.size(), levels);
        for (size_t n = 0; n < levels; ++n) {
            const int k = handler->start_point[n];
            // Must be fatal, as k indexes the route and the placements just below.
            ASSERT_TRUE(k >= 0 && static_cast<size_t>(k) < route.size()) << n;
            // The jeep is put on placement k but drives by waypoint k, so the two sets of marks
            // must agree in place and order.
            EXPECT_EQ(
                handler->jeep_position->GetChild(static_cast<size_t>(k))->transform.Position(),
                route[static_cast<size_t>(k)]);
        }
    }
    // Nothing of either scenery stands on the trail (a tree's trunk and bush
    // reach 3 m at most), and it keeps its distance from the animals' marks.
    GameObject* scenery = Gameplay_Manager::instance->envirment_.Get();
    // Counts what was looked at, since loops over empty groups would pass without testing
    // anything.
    int checked = 0;
    for (const char* part : {"jungle/trees", "jungle/rocks", "snow/trees", "snow/rocks"})
        for (const auto& thing : scenery->FindChild(part)->children()) {
            ++checked;
            EXPECT_GT(OffRoute(thing->transform.Position()), 3.0f) << part << "/" << thing->name;
        }
    EXPECT_GT(checked, 100);
    for (int a = 0; a < LevelContent::kMostAnimals; ++a)
        EXPECT_GT(OffRoute(GameplayParts::AnimalMark(a)), 12.9f) << a;
}

// The headless script in tests/scenarios: the player's place moves along the trail.
TEST_F(JeepScene, TheSafariRideScriptShowsThePlayerMovingAlongTheTrail) {
    std::ifstream file(std::string(HUNT_SOURCE_DIR) + "/tests/scenarios/safari_jungle_ride.hunt");
    std::stringstream script;
    script << file.rdbuf();
    Play(kSafari, kJungle, 1);
    ASSERT_EQ(Run(script.str()), "");
    std::vector<glm::vec3> at;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("@ jeep/PlayerMain active=1 ", 0) != 0) continue;
        glm::vec3 p;
        // A line whose three numbers cannot all be read is dropped, and then shows as a wrong
        // count below.
        if (std::sscanf(line.c_str() + line.find(" pos="), " pos=%f,%f,%f", &p.x, &p.y, &p.z) == 3)
            at.push_back(p);
    }
    // Fatal, because the three places are indexed afterwards.
    ASSERT_EQ(at.size(), 3u) << out.str();
    for (const glm::vec3& p : at) EXPECT_LE(OffRoute(p), kArrival);
    EXPECT_GT(glm::distance(at[0], at[1]), 10.0f);
    EXPECT_GT(glm::distance(at[1], at[2]), 10.0f);
}

}  // namespace
