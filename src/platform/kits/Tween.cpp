#include "platform/kits/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
// Times this close to the end of a run count as there: a float duration and a
// sum of frame steps rarely meet exactly.
constexpr double kSlack = 1e-6;
}  // namespace

float Eased(TweenEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
        case TweenEase::Linear:
            return t;
        case TweenEase::InQuad:
            return t * t;
        case TweenEase::OutQuad:
            return t * (2.0f - t);
        case TweenEase::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u / 2.0f;
        }
        case TweenEase::InCubic:
            return t * t * t;
        case TweenEase::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case TweenEase::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        case TweenEase::InSine:
            return 1.0f - std::cos(t * pi / 2.0f);
        case TweenEase::OutSine:
            return std::sin(t * pi / 2.0f);
        case TweenEase::InOutSine:
            return -(std::cos(pi * t) - 1.0f) / 2.0f;
    }
    return t;
}

Tween::Tween(TweenSettings settings, std::function<void(float)> apply)
    : settings_(settings), apply_(std::move(apply)) {
    // A run of no length (or not a number) jumps to its end once, and so
    // cannot loop: looping it would never let a frame end.
    if (!(settings_.duration > 0.0f)) {
        settings_.duration = 0.0f;
        settings_.loopType = TweenLoop::None;
    }
    if (settings_.loops == 0 || settings_.loops < -1) settings_.loops = 1;
}

int Tween::Runs() const {
    return settings_.loopType == TweenLoop::None ? 1 : settings_.loops;
}

double Tween::Length() const {
    const int runs = Runs();
    if (runs < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(settings_.duration) * runs;
}

bool Tween::Finished() const {
    if (backwards_) return elapsed_ <= 0.0;
    // A run of no length is over once time has moved at all.
    if (settings_.duration == 0.0f) return elapsed_ > 0.0;
    return elapsed_ >= Length() - kSlack;
}

float Tween::Position() const {
    const double d = settings_.duration;
    const bool pingPong = settings_.loopType == TweenLoop::PingPong;
    if (d == 0.0) return elapsed_ > 0.0 ? 1.0f : 0.0f;
    if (elapsed_ >= Length() - kSlack) {
        const int last = Runs() - 1;
        return pingPong && last % 2 == 1 ? Eased(settings_.ease, 0.0f) : 1.0f;
    }
    const double run = std::floor((elapsed_ + kSlack) / d);
    const float within = static_cast<float>(std::max(0.0, elapsed_ - run * d) / d);
    const bool back = pingPong && std::fmod(run, 2.0) == 1.0;
    return Eased(settings_.ease, back ? 1.0f - within : within);
}

void Tween::Advance(double dt) {
    if (!(dt >= 0.0)) dt = 0.0;
    Seek(backwards_ ? elapsed_ - dt : elapsed_ + dt);
}

void Tween::Seek(double time) {
    if (std::isnan(time)) return;
    // A run of no length keeps a tick of time, so it reads as reached.
    const double length = settings_.duration == 0.0f ? 1.0 : Length();
    elapsed_ = std::clamp(time, 0.0, length);
    Apply();
}

void Tween::Apply() const {
    if (apply_) apply_(Position());
}
