// Cost of one physics frame: Simulate, then 1,000 ray casts among 1,000 boxes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace {

// Both counts also scale the results: kRays divides the per-ray counters below.
constexpr int kBoxes = 1000;
constexpr int kRays = 1000;

struct Ray {
    glm::vec3 origin, direction;
};

// Boxes of mixed sizes and layers over a 200 m square, as trees and animals
// would be, and rays from head height in random directions.
std::vector<GameObject*> BuildScene(std::vector<Ray>& rays) {
    // The fixed seed repeats the same boxes and rays on each run, so results can be compared.
    // Adding or reordering a draw changes the whole scene after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-100.0f, 100.0f), size(0.5f, 3.0f),
        unit(-1.0f, 1.0f);
    std::vector<GameObject*> objects;
    for (int i = 0; i < kBoxes; ++i) {
        GameObject* o = GameObject::Create("box");
        // Boxes 0, 4, 8 and so on go to layer 9, which is 250 of the 1,000.
        o->layer = i % 4 == 0 ? 9 : 0;
        // A braced list is evaluated left to right, so the draws reach x, y and z in a fixed
        // order.
        o->transform.SetPosition({across(rng), size(rng), across(rng)});
        // The range of -100 to 100 times 1.8 gives a yaw of -180 to 180, so the boxes face all
        // ways.
        o->transform.SetEulerAngles({0, across(rng) * 1.8f, 0});
        o->AddComponent<BoxCollider>()->size = {size(rng), size(rng) * 2, size(rng)};
        objects.push_back(o);
    }
    // The vertical part is scaled to at most 0.2 while the horizontal parts reach 1, so rays tend
    // to run close to level and stay among the boxes.
    for (int i = 0; i < kRays; ++i)
        rays.push_back(
            {{across(rng), 1.7f, across(rng)}, {unit(rng), unit(rng) * 0.2f, unit(rng)}});
    return objects;
}

// Arg: 0 for a still world, 1 when every box moves every frame.
void BM_PhysicsFrame(benchmark::State& state) {
    World::Reset();
    std::vector<Ray> rays;
    auto objects = BuildScene(rays);
    const bool moving = state.range(0) != 0;
    // One step before the loop, so that whatever the first Simulate does for 1,000 new boxes stays
    // out of the measured frames.
    Physics::Simulate(1.0 / 60.0);
    double simulateNs = 0, rayNs = 0;
    long hits = 0;
    float shift = 0.01f;
    for (auto _ : state) {
        if (moving) {
            // The sign flips each frame, -0.01 and then +0.01, so boxes swing between two places
            // and the scene does not drift over a long run.
            shift = -shift;
            for (GameObject* o : objects) o->transform.Translate({shift, 0, 0});
        }
        // Read after the boxes have moved, so the cost of Translate is in neither counter. t1 both
        // ends the Simulate part and starts the ray part.
        auto t0 = std::chrono::steady_clock::now();
        Physics::Simulate(1.0 / 60.0);
        auto t1 = std::chrono::steady_clock::now();
        RaycastHit hit;
        for (const Ray& r : rays)
            hits += Physics::Raycast(r.origin, r.direction, 150.0f, Physics::AllLayers, hit);
        auto t2 = std::chrono::steady_clock::now();
        simulateNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        rayNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(hits);
    const auto n = static_cast<double>(state.iterations());
    state.counters["us_simulate"] = simulateNs / n / 1000.0;
    state.counters["ns_per_ray"] = rayNs / (n * kRays);
    // Spreads the step over the rays of its frame: a Simulate of 2,000,000 ns adds 2,000 ns to
    // each of 1,000 rays.
    state.counters["ns_per_ray_with_simulate"] = (simulateNs + rayNs) / (n * kRays);
    state.counters["hit_ratio"] = static_cast<double>(hits) / (n * kRays);
    World::Reset();
}
BENCHMARK(BM_PhysicsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
