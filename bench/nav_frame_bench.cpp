// A frame of a running level whose animals roam on the navigation mesh as the
// scene builders made them: the mean and the worst frame, with 10, 100 and
// 1,000 animals, and the build of the level's mesh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "HuntLevel.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"

namespace {

using Clock = std::chrono::steady_clock;

// Walks its agent from point to point in front of the camera.
class Roamer : public Component {
  public:
    uint32_t seed = 1;

    void Start() override {
        if (auto* agent = gameObject()->GetComponent<NavMeshAgent>()) agent->Warp(Next());
    }

    void Update() override {
        NavMeshAgent* agent = gameObject()->GetComponent<NavMeshAgent>();
        if (!agent || !agent->enabled()) return;
        if (!agent->hasPath() || agent->remainingDistance() < 1.0f) agent->SetDestination(Next());
    }

  private:
    float Unit() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    glm::vec3 Next() { return {-60.0f + 120.0f * Unit(), 0, 20.0f + 80.0f * Unit()}; }
};

// The frames of the benchmark's loop, each timed: their sum and the worst.
struct FrameTimes {
    double total = 0, worst = 0;  // microseconds
};
FrameTimes TimeFrames(benchmark::State& state) {
    FrameTimes t;
    for (auto _ : state) {
        const auto start = Clock::now();
        World::Get().Step();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        t.total += us;
        t.worst = std::max(t.worst, us);
    }
    return t;
}

std::vector<NavMeshAgent*> Walkers() {
    return GameObject::FindObjectsOfType<NavMeshAgent>();
}

// How many of the agents moved more than a little over some frames.
size_t Moving(const std::vector<NavMeshAgent*>& agents, int frames) {
    std::vector<glm::vec3> before;
    for (NavMeshAgent* a : agents) before.push_back(a->transform().Position());
    World::Get().RunFrames(frames);
    size_t moved = 0;
    for (size_t i = 0; i < agents.size(); ++i)
        moved += glm::distance(agents[i]->transform().Position(), before[i]) > 0.1f;
    return moved;
}

void BM_NavigatingAnimals(benchmark::State& state) {
    // The level has animals of its own.
    std::string error = bench::EnterDeerHunt(0);
    const auto own = static_cast<int64_t>(Walkers().size());
    if (error.empty()) error = bench::EnterDeerHunt(std::max<int64_t>(0, state.range(0) - own));
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        World::Reset();
        return;
    }
    const std::vector<NavMeshAgent*> agents = Walkers();
    World::Get().RunFrames(60);  // the mesh is built, the first ways are found
    // Wanderers rest 3 s between walks: over as long, most walk.
    const size_t least = std::max<size_t>(1, agents.size() / 2);
    const size_t moving = Moving(agents, 180);
    if (!NavMesh::Ready() || moving < least) {
        state.SkipWithError(("only " + std::to_string(moving) + " of " +
                             std::to_string(agents.size()) + " animals walk on the mesh")
                                .c_str());
        World::Reset();
        return;
    }
    const double before = Time::time();
    const FrameTimes frames = TimeFrames(state);
    const double total = frames.total, worst = frames.worst;
    const double n = static_cast<double>(state.iterations());
    state.counters["animals"] = static_cast<double>(NavCrowd::agentCount());
    state.counters["mean_us"] = total / n;
    state.counters["worst_us"] = worst;
    state.counters["us_per_animal"] = total / n / static_cast<double>(agents.size());
    state.counters["mesh_build_ms"] = NavMesh::lastBuildMilliseconds();
    state.counters["mesh_tiles"] = NavMesh::tileCount();
    // A level that stopped, or animals that stood, measured the wrong thing.
    if (Time::timeScale != 1.0f || !(Time::time() > before))
        state.SkipWithError("the level stopped while it was measured");
    else if (Moving(agents, 180) < least)
        state.SkipWithError("the animals stopped walking while they were measured");
    World::Reset();
}
BENCHMARK(BM_NavigatingAnimals)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The navigation's own share: the same ground, agents with no body (nothing for
// the physics or the drawing to follow), a camera where the player stands.
void BM_CrowdAlone(benchmark::State& state) {
    World::Reset();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform.localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {4000, 1, 4000};
    GameObject::Create("eye")->AddComponent<Camera>();
    std::vector<NavMeshAgent*> agents;
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject* o = GameObject::Create("walker_" + std::to_string(i));
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->speed = 2.0f;
        o->AddComponent<Roamer>()->seed = static_cast<uint32_t>(i + 7);
        agents.push_back(agent);
    }
    World::Get().RunFrames(60);
    if (!NavMesh::Ready() || Moving(agents, 30) < agents.size() * 9 / 10) {
        state.SkipWithError("the agents do not walk on the mesh");
        World::Reset();
        return;
    }
    const FrameTimes frames = TimeFrames(state);
    const double total = frames.total, worst = frames.worst;
    const double n = static_cast<double>(state.iterations());
    state.counters["mean_us"] = total / n;
    state.counters["worst_us"] = worst;
    state.counters["us_per_agent"] = total / n / static_cast<double>(agents.size());
    World::Reset();
}
BENCHMARK(BM_CrowdAlone)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The build of a level's mesh when its scenery stands in the way: the gameplay
// scene's ground with as many trunks and rocks as a level shows (90 and 14),
// spread over the field; their tiles go through the voxel pipeline.
void BM_MeshBuildWithScenery(benchmark::State& state) {
    World::Reset();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform.localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {4000, 1, 4000};
    for (int n = 0; n < 104; ++n) {
        const float r = 20.0f + 150.0f * std::sqrt((static_cast<float>(n) + 0.5f) / 104.0f);
        const float angle = 2.39996323f * static_cast<float>(n);
        GameObject* o = GameObject::Create("obstacle_" + std::to_string(n));
        o->transform.localPosition = {r * std::sin(angle), 1.0f, r * std::cos(angle)};
        if (n < 90)
            o->AddComponent<CapsuleCollider>()->radius = 0.4f;
        else
            o->AddComponent<BoxCollider>()->size = {2, 1.2f, 1.6f};
    }
    for (auto _ : state) {
        NavMesh::Invalidate();
        if (!NavMesh::Ready()) {
            state.SkipWithError("no mesh was built");
            break;
        }
    }
    state.counters["mesh_build_ms"] = NavMesh::lastBuildMilliseconds();
    state.counters["mesh_tiles"] = NavMesh::tileCount();
    World::Reset();
}
BENCHMARK(BM_MeshBuildWithScenery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
