// The level's ground as the player meets it: hills around flat clearings, a
// collider that the player, rays and the navigation mesh follow, trees and
// rocks that block, and placements the content check holds to the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gameplay/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TerrainCollider.h"
#include "scenes/Ground.h"
#include "scenes/LevelContent.h"
#include "scenes/PlacementCheck.h"
#include "support/ContentFiles.h"
#include "support/Process.h"
#include "support/SceneFixture.h"

namespace {

using nlohmann::json;

class TerrainTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Play(0, 0, 2);
        ASSERT_EQ(Run(kStartLevel), "");
        ground = Terrain::Level();
    }
    // A point past the clearing whose ground climbs at least this steeply.
    glm::vec2 Slope(float least) const {
        for (float r = 180; r < 400; r += 4)
            for (float a = 0; a < 360; a += 7) {
                const glm::vec2 p{r * std::sin(glm::radians(a)), r * std::cos(glm::radians(a))};
                const float s = ground->SlopeAt(p.x, p.y);
                if (s >= least && s < 30) return p;
            }
        ADD_FAILURE() << "no slope of " << least << " degrees";
        return {};
    }
    std::shared_ptr<const Terrain> ground;
};

TEST_F(TerrainTest, TheGroundHasHillsAndARayDownMeetsItAtItsHeight) {
    GameObject* g = GameObject::Find("Ground");
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->GetComponent<TerrainCollider>(), nullptr);
    const auto& h = ground->Field()->heights;
    const auto [low, high] = std::minmax_element(h.begin(), h.end());
    EXPECT_GT(*high - *low, 10.0f);
    // Flat where the player starts, hills beyond the clearing.
    EXPECT_LT(ground->SlopeAt(0, 0), 2.0f);
    const glm::vec2 hill = Slope(10);
    for (const glm::vec2 p : {glm::vec2(0, 0), glm::vec2(-10, 40), hill, hill + glm::vec2(3, 5)}) {
        SCOPED_TRACE(std::to_string(p.x) + " " + std::to_string(p.y));
        // The player or an animal may stand there: the ground is the last thing met.
        const auto hits = Physics::RaycastAll({p.x, 200, p.y}, {0, -1, 0}, 400, Physics::AllLayers);
        ASSERT_FALSE(hits.empty());
        const RaycastHit& hit = hits.back();
        EXPECT_EQ(hit.collider->gameObject(), g);
        EXPECT_NEAR(hit.point.y, ground->HeightAt(p.x, p.y), 0.1f);
        EXPECT_GT(hit.normal.y, 0.5f);
    }
    // Below the surface is inside the ground: a ray from there meets nothing of it.
    RaycastHit under;
    EXPECT_FALSE(Physics::Raycast({hill.x, ground->HeightAt(hill.x, hill.y) - 5, hill.y}, {0, 1, 0},
                                  20, Physics::AllLayers, under));
}

TEST_F(TerrainTest, ThePlayerStandsOnTheGroundAndWalksUpASlope) {
    GameObject* player = LevelManager::Instance()->PlayerMain.Get();
    ASSERT_NE(player, nullptr);
    auto* body = player->GetComponent<CharacterController>();
    ASSERT_NE(body, nullptr);
    // At the start the feet are on the ground of the clearing.
    const glm::vec3 at = player->transform.Position();
    EXPECT_NEAR(at.y - ground->HeightAt(at.x, at.z), 1.6f, 0.3f);

    const glm::vec2 hill = Slope(12);
    const float d = 1.0f;
    const glm::vec2 up = glm::normalize(
        glm::vec2(ground->HeightAt(hill.x + d, hill.y) - ground->HeightAt(hill.x - d, hill.y),
                  ground->HeightAt(hill.x, hill.y + d) - ground->HeightAt(hill.x, hill.y - d)));
    player->transform.SetPosition({hill.x, ground->HeightAt(hill.x, hill.y) + 1.6f, hill.y});
    for (int i = 0; i < 30; ++i) body->Move({0, -0.5f, 0});
    ASSERT_TRUE(body->isGrounded());
    const glm::vec3 before = player->transform.Position();
    for (int i = 0; i < 100; ++i) body->Move({up.x * 0.1f, -0.3f, up.y * 0.1f});
    const glm::vec3 after = player->transform.Position();
    EXPECT_TRUE(body->isGrounded());
    EXPECT_GT(glm::distance(glm::vec2(after.x, after.z), glm::vec2(before.x, before.z)), 8.0f);
    EXPECT_GT(after.y, before.y + 1.0f);
    // Standing on it, neither sunk nor floating.
    EXPECT_NEAR(after.y - ground->HeightAt(after.x, after.z),
                before.y - ground->HeightAt(before.x, before.z), 0.3f);
}

TEST_F(TerrainTest, TreesStopARayAndTheWayOfAWalkingAnimal) {
    GameObject* trees = GameObject::Find("envirment_")->FindChild("jungle/trees");
    ASSERT_NE(trees, nullptr);
    ASSERT_GT(trees->childCount(), 0u);
    // The tree nearest the start, within the mesh's reach.
    GameObject* tree = nullptr;
    for (const auto& t : trees->children())
        if (!tree || glm::length(t->transform.Position()) < glm::length(tree->transform.Position()))
            tree = t.get();
    ASSERT_NE(tree->GetComponent<CapsuleCollider>(), nullptr);
    const glm::vec3 foot = tree->transform.Position();
    const glm::vec3 side = glm::normalize(glm::cross(glm::normalize(foot), glm::vec3(0, 1, 0)));
    const glm::vec3 from = foot - side * 5.0f + glm::vec3(0, 1, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, side, 10, Physics::DefaultRaycastLayers, hit));
    EXPECT_EQ(hit.collider->gameObject(), tree);

    // A way across the trunk goes round it.
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(NavMesh::FindPath(foot - side * 4.0f, foot + side * 4.0f, corners));
    ASSERT_GE(corners.size(), 3u);
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const glm::vec2 a{corners[i].x, corners[i].z}, b{corners[i + 1].x, corners[i + 1].z};
        const glm::vec2 c{foot.x, foot.z};
        const float t = std::clamp(glm::dot(c - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        EXPECT_GT(glm::distance(a + (b - a) * t, c), 0.3f) << "leg " << i;
    }
}

using PlacementFiles = ContentFiles;

// A jeep leg over a hill is refused by name, one line, before anything is written.
TEST_F(PlacementFiles, AJeepLegOverSteepGroundIsRefusedWithOneLine) {
    const LevelContent good = LevelContent::Load(AssetPath("levels.json"));
    EXPECT_EQ(PlacementProblems(good, *Terrain::Level()), std::vector<std::string>{});

    Write("levels.json", [](json& j) { j["jeep"]["route"][3] = {260, 160}; });
    const LevelContent bad = LevelContent::Load(AssetPath("levels.json"));
    const auto problems = PlacementProblems(bad, *Terrain::Level());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].rfind("jeep.route[2] to jeep.route[3]: the ground climbs ", 0), 0u)
        << problems[0];
    EXPECT_EQ(problems[1].rfind("jeep.route[3] to jeep.route[4]: ", 0), 0u) << problems[1];

    const auto data = assets / "data";
    auto r = RunHuntBinary({"--headless", "--seconds", "0", "--data-dir", data.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "hunt: levels.json: " + problems[0] + "\nlevels.json: " + problems[1] + "\n");
    EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
