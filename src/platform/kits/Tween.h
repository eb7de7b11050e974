#pragma once
#include <functional>

// Easing curves: map a run's linear progress t in [0, 1] to its eased
// position; every curve starts at 0 and ends at 1.
enum class TweenEase {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

// What a tween does at the end of one run: stop, start again from the start,
// or run back the other way (each way is one run).
enum class TweenLoop { None, Restart, PingPong };

struct TweenSettings {
    float duration = 1.0f;  // seconds of one run
    TweenEase ease = TweenEase::OutQuad;
    TweenLoop loopType = TweenLoop::None;
    int loops = -1;                // runs in all when looping; -1 loops for ever
    bool ignoreTimeScale = false;  // real time: keeps going while the game is paused
};

float Eased(TweenEase ease, float t);

// The timing of one tween: time into it, the eased position that time gives,
// and when it is over. What moves is the caller's: `apply` gets the position
// (0 the start value, 1 the end value) every time it changes.
class Tween {
  public:
    Tween(TweenSettings settings, std::function<void(float)> apply);

    const TweenSettings& settings() const { return settings_; }
    double elapsed() const { return elapsed_; }
    bool backwards() const { return backwards_; }
    // Over: forwards past its last run, backwards back at its start.
    bool Finished() const;
    // Eased position at the time reached: 0 at the start; at the end of a run
    // 1, or 0 for the backward way of a ping-pong.
    float Position() const;

    // Moves the time on by dt (backwards: back by dt), then applies.
    void Advance(double dt);
    // To a time of its own (clamped to the tween's length), then applies.
    void Seek(double time);
    void SetBackwards(bool backwards) { backwards_ = backwards; }
    void Apply() const;

  private:
    double Length() const;  // infinite when it loops for ever
    int Runs() const;       // -1 for ever

    TweenSettings settings_;
    std::function<void(float)> apply_;
    double elapsed_ = 0.0;
    bool backwards_ = false;
};
