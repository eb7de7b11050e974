#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.h"

// Emits particles from its object and moves them, each frame on scaled time:
// a frozen game freezes its effects. Simulate advances it by hand, with or
// without the systems on the objects below it. Particles live in the system's
// own space. The window does not draw them yet; tests read the particles.
class ParticleSystem : public Component {
  public:
    struct Particle {
        glm::vec3 position{0.0f};  // local to the system
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    // Scene data.
    float duration = 1.0f;    // seconds of one emission cycle
    bool loop = true;         // emits cycle after cycle; else once, then stops
    bool playOnAwake = true;  // plays from the start each time it is shown
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float rateOverTime = 10.0f;  // particles a second
    int burst = 0;               // particles at the start of every cycle
    float coneAngle = 25.0f;     // degrees around the local up axis
    glm::vec3 gravity{0.0f};     // added to a particle's velocity per second
    int maxParticles = 200;
    uint32_t seed = 1;  // its own chance: effects never draw on the game's random source

    void OnEnable() override;
    void Update() override;

    void Play();   // from the start
    void Stop();   // stops emitting; the particles live out their time
    void Clear();  // removes every particle
    // Advances by t seconds, also the active systems below it with withChildren;
    // restart first starts again from the beginning (no particles, time 0).
    void Simulate(float t, bool withChildren, bool restart = false);

    bool isPlaying() const { return playing_; }  // emitting or with particles left
    bool isEmitting() const { return emitting_; }
    double time() const { return time_; }  // seconds since it started playing
    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }

  private:
    void Restart();
    void Advance(float dt);
    void Step(float dt);
    void Emit(int count);
    float Unit();  // [0, 1)

    std::vector<Particle> particles_;
    double time_ = 0.0;
    double cycleTime_ = 0.0;
    float owed_ = 0.0f;  // part of a particle the rate has earned
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDone_ = false;
    uint32_t state_ = 1;
};
