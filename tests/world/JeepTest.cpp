// The safari jeep's parts on a small route of their own: the drive, its start
// per level, the rider's collider and the back-and-forth order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/WaypointGroup.h"
#include "platform/physics/CharacterController.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "support/WorldFixture.h"
#include "world/WaypointController.h"
#include "world/for_jeep_pos.h"
#include "world/jeep_positon_handler.h"
#include "world/waypoint_follow.h"

namespace {

float FlatDistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 ab{b.x - a.x, b.z - a.z}, ap{p.x - a.x, p.z - a.z};
    const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(ap - ab * t);
}

class Jeep : public WorldFixture {
  protected:
    // A square route of four waypoints 10 m apart, its start placements, and a
    // hidden jeep whose handler starts the drive when it is shown.
    void SetUp() override {
        WorldFixture::SetUp();
        route = GameObject::Create("route");
        starts = GameObject::Create("jeep_position");
        for (int k = 0; k < 4; ++k) {
            GameObject::Create("w" + std::to_string(k), route)->transform.localPosition =
                corners[k];
            GameObject::Create("s" + std::to_string(k), starts)->transform.localPosition =
                corners[k];
        }
        group = route->AddComponent<WaypointGroup>();
        jeep = GameObject::Create("jeep");
        jeep->SetActive(false);
        jeep->transform.localPosition = kParked;
        drive = jeep->AddComponent<WaypointController>();
        drive->pointGroup = group;
        drive->SetEnabled(false);
        handler = jeep->AddComponent<jeep_positon_handler>();
        handler->jeep = jeep;
        handler->jeep_position = starts;
        handler->start_point = {1, 3, 2};
        Select(2, 0);
        Step();  // the group reads its children
    }
    static void Select(int mode, int variant) {
        ModeSelection::Current().mode_index = mode;
        ModeSelection::Current().free_mode_index = variant;
    }
    glm::vec3 Position() const { return jeep->transform.Position(); }

    const glm::vec3 corners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    static constexpr glm::vec3 kParked{-50, 0, -50};
    GameObject* route = nullptr;
    GameObject* starts = nullptr;
    GameObject* jeep = nullptr;
    WaypointGroup* group = nullptr;
    WaypointController* drive = nullptr;
    jeep_positon_handler* handler = nullptr;
};

TEST_F(Jeep, LevelThreeStartsAtTheThirdEntryAndDrivesTheLoopOnItsSegments) {
    GameManager::Instance().CurrentLevel = 3;
    Debug::ClearCaptured();
    jeep->SetActive(true);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "index waypoint2"}));
    EXPECT_EQ(Position(), corners[2]);
    EXPECT_TRUE(drive->enabled());

    // 10 m a side at 5 m/s: a side every 2 s. The targets, in order, and every
    // frame's place on the side being driven.
    std::vector<int> targets;
    int from = 2;
    float worst = 0;
    for (int frame = 0; frame < 60 * 9; ++frame) {
        Step();
        if (targets.empty() || targets.back() != drive->targetWaypointIndex) {
            if (!targets.empty()) from = targets.back();
            targets.push_back(drive->targetWaypointIndex);
        }
        worst = std::max(worst, FlatDistanceToSegment(Position(), corners[from],
                                                      corners[drive->targetWaypointIndex]));
    }
    EXPECT_EQ(targets, (std::vector<int>{3, 0, 1, 2, 3}));
    EXPECT_LE(worst, drive->minDistance);  // it takes the next one on arrival
    EXPECT_EQ(drive->lastWaypointIndex, 3);
    // A second into the side from 2 to 3 (along -x) it has turned most of the way.
    EXPECT_NEAR(jeep->transform.EulerAngles().y, 270.0f, 15.0f);
}

TEST_F(Jeep, StandsStillWhileFrozenOrPausedAndDrivesOnAfter) {
    jeep->SetActive(true);
    RunFor(0.5);
    const glm::vec3 before = Position();
    Time::timeScale = 0;
    RunFor(2);
    EXPECT_EQ(Position(), before);
    Time::timeScale = 1;
    RunFor(0.5);
    EXPECT_NEAR(glm::distance(Position(), before), 2.5f, 0.1f);
}

TEST_F(Jeep, OnlySafariHuntingMovesTheJeepAndTheRidersCollider) {
    struct Case {
        int mode, variant;
        bool acts;
    };
    // mode_index, free_mode_index: a free safari variant counts whatever the mode.
    for (const Case c : {Case{0, 0, false}, Case{1, 3, false}, Case{3, 2, false}, Case{2, 0, true},
                         Case{3, 4, true}, Case{3, 5, true}}) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.variant));
        TearDown();
        SetUp();
        Select(c.mode, c.variant);
        GameObject* rider = GameObject::Create("PlayerMain");
        rider->SetActive(false);
        auto* body = rider->AddComponent<CharacterController>();
        body->radius = 0.4f;
        body->height = 1.8f;
        rider->AddComponent<for_jeep_pos>();
        Debug::ClearCaptured();
        jeep->SetActive(true);
        rider->SetActive(true);
        RunFor(1);
        EXPECT_EQ(Position() != kParked, c.acts);
        EXPECT_EQ(drive->enabled(), c.acts);
        EXPECT_EQ(body->enabled(), !c.acts);
        EXPECT_EQ(body->radius, c.acts ? 0.35f : 0.4f);
        EXPECT_EQ(body->height, c.acts ? 0.9f : 1.8f);
        const auto lines = Lines();
        const bool logged = std::find(lines.begin(), lines.end(),
                                      "free mode" + std::to_string(c.variant)) != lines.end();
        EXPECT_EQ(logged, c.acts);
        EXPECT_EQ(lines.empty(), !c.acts);
    }
}

TEST_F(Jeep, AStartThatIsNotThereLeavesTheJeepStandingWithOneWarning) {
    struct Case {
        const char* what;
        int level;
        std::vector<int> start_point;
    };
    for (const Case& c :
         {Case{"no entry for the level", 4, {1, 3, 2}}, Case{"level 0", 0, {1, 3, 2}},
          Case{"no table", 1, {}}, Case{"no placement for the start", 1, {4}},
          Case{"a negative start", 1, {-1}}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        GameManager::Instance().CurrentLevel = c.level;
        handler->start_point = c.start_point;
        const size_t warnings = Debug::Warnings().size();
        jeep->SetActive(true);
        RunFor(1);
        EXPECT_EQ(Position(), kParked);
        EXPECT_FALSE(drive->enabled());
        EXPECT_EQ(Debug::Warnings().size(), warnings + 1);
    }
}

TEST_F(Jeep, ARouteWithoutWaypointsOrAStartPastItsEnd) {
    // Empty: it stands where the handler put it, with one warning however long.
    for (auto& child : route->children()) GameObject::Destroy(child.get());
    Step();
    group->Fill();
    jeep->SetActive(true);
    const glm::vec3 start = Position();
    size_t warnings = Debug::Warnings().size();
    RunFor(2);
    EXPECT_EQ(Position(), start);
    EXPECT_EQ(Debug::Warnings().size(), warnings + 1);

    // A start past the route's end: one warning, and the drive begins at 0.
    TearDown();
    SetUp();
    warnings = Debug::Warnings().size();
    handler->SetEnabled(false);
    drive->targetWaypointIndex = 9;
    drive->SetEnabled(true);
    jeep->SetActive(true);
    Step();
    EXPECT_EQ(drive->targetWaypoint.Get(), route->GetChild(0));
    EXPECT_EQ(Debug::Warnings().size(), warnings + 1);
}

TEST_F(Jeep, ADriveStartedBeforeItsGroupReadsTheRouteItself) {
    GameObject* late = GameObject::Create("late_route");
    late->SetActive(false);
    for (int k = 0; k < 3; ++k) GameObject::Create("p" + std::to_string(k), late);
    drive->pointGroup = late->AddComponent<WaypointGroup>();
    // Both start in the next frame, the drive first.
    jeep->SetActive(true);
    late->SetActive(true);
    Step();
    EXPECT_EQ(drive->lastWaypointIndex, 2);
    EXPECT_EQ(drive->targetWaypoint.Get(), late->GetChild(1));  // level 1 starts at waypoint 1
}

class Follow : public WorldFixture {};

// The order over five waypoints from 0 forward, each step when it is shown again.
TEST_F(Follow, StepsForwardToTheEndThenBackToTheStartAndOnAgain) {
    GameObject* points = GameObject::Create("points");
    for (int k = 0; k < 5; ++k) GameObject::Create(std::to_string(k), points);
    auto* group = points->AddComponent<WaypointGroup>();
    Step();
    GameObject* walker = GameObject::Create("walker");
    walker->SetActive(false);
    auto* follow = walker->AddComponent<waypoint_follow>();
    follow->waypointGroup = group;
    follow->curWayPoint = group->wayPoints[0];
    std::vector<std::string> visited;
    for (int step = 0; step < 9; ++step) {
        walker->SetActive(true);
        visited.push_back(follow->curWayPoint ? follow->curWayPoint->name : "none");
        walker->SetActive(false);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"1", "2", "3", "4", "3", "2", "1", "0", "1"}));
    const auto lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "peign"), 9);

    // A waypoint not in the group counts as number -1: forward, that is waypoint 0.
    follow->countBackwards = false;
    follow->curWayPoint = walker;
    walker->SetActive(true);
    EXPECT_EQ(follow->curWayPoint.Get(), group->wayPoints[0].Get());
    // One waypoint: it stays there; none: nothing, with a warning.
    group->wayPoints.resize(1);
    EXPECT_EQ(follow->PickNextWaypoint(nullptr, 0), group->wayPoints[0].Get());
    group->wayPoints.clear();
    const size_t warnings = Debug::Warnings().size();
    EXPECT_EQ(follow->PickNextWaypoint(nullptr, 0), nullptr);
    EXPECT_EQ(Debug::Warnings().size(), warnings + 1);
}

}  // namespace
