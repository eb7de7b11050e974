/*
 * Runs a small particle simulation in which frame updates and advances by hand take the same path:
 * Advance cuts the time into slices, and Step moves and ages the particles before it emits new
 * ones. Play resets everything and sets both flags; emission ends first, and the playing flag
 * falls once no particle is left. Directions come from a private generator that restarts from the
 * seed on each Play, so the same settings and steps repeat the same effect.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {
// Long advances go in slices, so emission and motion stay as smooth as frames.
constexpr float kSlice = 1.0f / 30.0f;
// A hand-made advance of more than this is a mistake, not an effect.
constexpr float kLongest = 600.0f;
}  // namespace

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Advance(static_cast<float>(Time::deltaTime()));
}

void ParticleSystem::Play() {
    Restart();
    playing_ = emitting_ = true;
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    // The clock and the emission are left alone, so a system that is still emitting fills up
    // again.
    particles_.clear();
}

void ParticleSystem::Restart() {
    particles_.clear();
    time_ = cycleTime_ = 0.0;
    owed_ = 0.0f;
    burstDone_ = false;
    // Xorshift can never leave the state 0, so a zero seed is replaced by 1.
    state_ = seed ? seed : 1u;
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    if (restart) Play();
    Advance(t);
    if (!withChildren || !gameObject()) return;
    // Children are told not to recurse, or a system nested deeper would advance more than once.
    for (ParticleSystem* child : gameObject()->GetComponentsInChildren<ParticleSystem>())
        if (child != this && child->enabled()) child->Simulate(t, false, restart);
}

void ParticleSystem::Advance(float dt) {
    if (!(dt > 0.0f) || !playing_) return;  // also NaN
    dt = std::min(dt, kLongest);
    while (dt > 0.0f) {
        const float slice = std::min(dt, kSlice);
        Step(slice);
        dt -= slice;
    }
}

void ParticleSystem::Step(float dt) {
    time_ += dt;
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // Emission comes after motion, so a new particle stays at the origin with age 0 until the next
    // slice.
    if (emitting_) {
        if (!burstDone_) {
            Emit(burst);
            burstDone_ = true;
        }
        // At 10 particles a second a slice of 1/30 s earns about 0.33, so roughly every third
        // slice emits one and the fraction carries over.
        owed_ += std::max(0.0f, rateOverTime) * dt;
        const int whole = static_cast<int>(owed_);
        owed_ -= static_cast<float>(whole);
        Emit(whole);
        cycleTime_ += dt;
        if (cycleTime_ >= duration) {
            if (loop && duration > 0.0f) {
                // The overshoot counts towards the next cycle: 1.02 s into a 1 s cycle leaves
                // 0.02. The new cycle's burst comes with the next slice.
                cycleTime_ = std::fmod(cycleTime_, static_cast<double>(duration));
                burstDone_ = false;
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the cap are dropped, not postponed, because the caller has already taken
    // them off what is owed.
    const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
    const size_t room = particles_.size() < cap ? cap - particles_.size() : 0;
    const size_t n = std::min(room, static_cast<size_t>(std::max(0, count)));
    const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    for (size_t i = 0; i < n; ++i) {
        // A direction in the cone about +Y, evenly over its cap.
        const float cosTilt = 1.0f - Unit() * (1.0f - std::cos(cone));
        const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
        const float turn = glm::radians(360.0f) * Unit();
        const glm::vec3 dir{sinTilt * std::cos(turn), cosTilt, sinTilt * std::sin(turn)};
        Particle p;
        p.velocity = dir * startSpeed;
        p.lifetime = std::max(startLifetime, 1e-3f);
        particles_.push_back(p);
    }
}

float ParticleSystem::Unit() {
    // xorshift32: cheap, and the same effect plays the same way every time.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}
