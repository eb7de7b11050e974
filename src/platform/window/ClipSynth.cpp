#include "platform/window/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A table instead of std::sin: start-up makes some ten seconds of tones.
float Sine(double cycles) {
    constexpr int kSize = 4096;
    static const std::array<float, kSize + 1> table = [] {
        std::array<float, kSize + 1> t{};
        for (int i = 0; i <= kSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSize));
        return t;
    }();
    const double x = (cycles - std::floor(cycles)) * kSize;
    const auto i = std::min(static_cast<size_t>(x), static_cast<size_t>(kSize - 1));
    const float f = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * f;
}

enum class Wave { Sine, Soft, Hollow, Saw };

float Shape(Wave wave, double p) {
    switch (wave) {
        case Wave::Sine:
            return Sine(p);
        case Wave::Soft:  // a mellow instrument
            return (Sine(p) + 0.35f * Sine(2 * p) + 0.15f * Sine(3 * p)) / 1.5f;
        case Wave::Hollow:  // odd harmonics, a reedy sting
            return (Sine(p) + Sine(3 * p) / 3 + Sine(5 * p) / 5) / 1.53f;
        case Wave::Saw:
            return static_cast<float>(2 * (p - std::floor(p)) - 1);
    }
    return 0;
}

// Deterministic noise: the same clip every start.
struct Noise {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483647.5f - 1.0f;
    }
};

// A state-variable filter; band or low pass.
struct Filter {
    float f, q, low = 0, band = 0;
    Filter(double hz, int rate, float damping)
        : f(static_cast<float>(2 * std::sin(kTwoPi / 2 * std::min(hz, rate / 6.0) / rate))),
          q(damping) {}
    float Run(float in, bool bandPass) {
        low += f * band;
        const float high = in - low - q * band;
        band += f * high;
        return bandPass ? band : low;
    }
};

std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ? h : 1u;
}

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

class Synth {
  public:
    Synth(int rate, double seconds)
        : rate_(rate), out_(static_cast<size_t>(std::max(1.0, seconds * rate))) {}

    // Rises over attack, then falls by e every tau seconds, and fades out over
    // the last 5 ms so that it ends on silence. Stepped per sample: an exp per
    // sample would be most of the start-up's work.
    struct Envelope {
        double length, attack;
        float fall, level = 1.0f;
        Envelope(double len, double att, double tau, int rate)
            : length(len), attack(att), fall(static_cast<float>(std::exp(-1.0 / (tau * rate)))) {}
        float Next(double t) {
            float e = level;
            level *= fall;
            if (t < attack) e *= static_cast<float>(t / attack);
            const double left = length - t;
            if (left < 0.005) e *= static_cast<float>(std::max(0.0, left / 0.005));
            return e;
        }
    };

    // Pitch glides from f0 to f1 over the length.
    void Tone(double start, double length, double f0, double f1, float amp, double attack,
              double tau, Wave wave) {
        double phase = 0;
        Envelope env(length, attack, tau, rate_);
        Each(start, length, [&](size_t i, double t) {
            out_[i] += amp * env.Next(t) * Shape(wave, phase);
            phase += (f0 + (f1 - f0) * t / length) / rate_;
        });
    }

    void Hiss(double start, double length, float amp, double attack, double tau, double hz,
              bool bandPass, std::uint32_t seed) {
        Noise noise{seed};
        Filter filter(hz, rate_, bandPass ? 0.5f : 1.0f);
        Envelope env(length, attack, tau, rate_);
        Each(start, length, [&](size_t i, double t) {
            out_[i] += amp * env.Next(t) * filter.Run(noise.Next(), bandPass);
        });
    }

    // A loud sound's roughness: amplitude swinging at hz.
    void Tremble(double hz, float depth) {
        for (size_t i = 0; i < out_.size(); ++i)
            out_[i] *= 1.0f - depth + depth * Sine(hz * static_cast<double>(i) / rate_);
    }

    // Made longer than the loop: the overhang is faded into the start, so the
    // last sample leads into the first.
    void Seam(double loopSeconds, double fadeSeconds) {
        const auto n = std::min(out_.size(), static_cast<size_t>(loopSeconds * rate_));
        const auto fade = std::min(out_.size() - n, static_cast<size_t>(fadeSeconds * rate_));
        for (size_t i = 0; i < fade; ++i) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            out_[i] = out_[i] * w + out_[n + i] * (1 - w);
        }
        out_.resize(n);
    }

    std::vector<float> Take(float peak) {
        float most = 0;
        for (float s : out_) most = std::max(most, std::abs(s));
        if (most > 0)
            for (float& s : out_) s *= peak / most;
        return std::move(out_);
    }

  private:
    template <class F>
    void Each(double start, double length, F&& f) {
        const auto from = static_cast<size_t>(std::max(0.0, start) * rate_);
        const auto to = std::min(out_.size(), from + static_cast<size_t>(length * rate_));
        for (size_t i = from; i < to; ++i) f(i, static_cast<double>(i - from) / rate_);
    }

    int rate_;
    std::vector<float> out_;
};

std::vector<float> Shot(int rate) {
    Synth s(rate, 0.9);
    s.Hiss(0, 0.9, 1.0f, 0.001, 0.045, 9000, false, 11);
    s.Hiss(0, 0.9, 0.6f, 0.004, 0.22, 700, false, 12);  // the echo off the trees
    s.Tone(0, 0.5, 95, 40, 0.9f, 0.002, 0.11, Wave::Sine);
    return s.Take(0.95f);
}

std::vector<float> BulletFly(int rate) {
    Synth s(rate, 2.1);
    s.Hiss(0, 2.1, 1.0f, 0.0001, 1e9, 900, true, 21);
    s.Tone(0, 2.1, 1150, 1150, 0.08f, 0.0001, 1e9, Wave::Sine);
    s.Tremble(3, 0.4f);  // three swells in the two-second loop
    s.Seam(2.0, 0.1);
    return s.Take(0.5f);
}

// Chords of soft tones, a bass on the beat and a shaker between: every note
// ends inside the loop, so it loops without a seam.
using Chords = std::vector<std::array<int, 3>>;  // semitones from A4

std::vector<float> Music(int rate, const Chords& chords, double bar, std::uint32_t seed) {
    const double length = bar * static_cast<double>(chords.size());
    Synth s(rate, length);
    for (size_t c = 0; c < chords.size(); ++c) {
        const double at = bar * static_cast<double>(c);
        for (int n : chords[c]) {
            const double f = Note(n);
            s.Tone(at, bar * 0.98, f, f, 0.22f, 0.03, bar * 0.9, Wave::Soft);
        }
        const double root = Note(chords[c][0] - 24);
        for (int beat = 0; beat < 2; ++beat)
            s.Tone(at + beat * bar / 2, bar / 2 * 0.95, root, root, 0.35f, 0.01, bar / 4,
                   Wave::Soft);
        for (int tick = 0; tick < 4; ++tick)
            s.Hiss(at + (tick + 0.5) * bar / 4, 0.06, 0.12f, 0.002, 0.02, 6000, true,
                   seed + static_cast<std::uint32_t>(c * 4 + static_cast<size_t>(tick)));
    }
    return s.Take(0.45f);
}

std::vector<float> Countdown(int rate) {
    Synth s(rate, 1.0);
    s.Tone(0.001, 0.09, 1000, 1000, 0.8f, 0.001, 0.025, Wave::Sine);
    s.Tone(0.001, 0.09, 2000, 2000, 0.2f, 0.001, 0.015, Wave::Sine);
    return s.Take(0.7f);
}

std::vector<float> Complete(int rate) {
    Synth s(rate, 1.7);
    const int steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int k = 0; k < 4; ++k) {
        const double f = Note(steps[k]);
        s.Tone(0.12 * k, 0.5, f, f, 0.4f, 0.005, 0.25, Wave::Soft);
    }
    for (int n : {15, 19, 22}) {
        const double f = Note(n);
        s.Tone(0.48, 1.2, f, f, 0.3f, 0.01, 0.45, Wave::Soft);
    }
    return s.Take(0.8f);
}

std::vector<float> Failed(int rate) {
    Synth s(rate, 1.7);
    const int steps[] = {-2, -3, -4};  // G4 F#4 F4, then E4 sinking
    for (int k = 0; k < 3; ++k) {
        const double f = Note(steps[k]);
        s.Tone(0.3 * k, 0.32, f, f, 0.5f, 0.01, 0.5, Wave::Hollow);
    }
    s.Tone(0.9, 0.8, Note(-5), Note(-7), 0.5f, 0.01, 0.5, Wave::Hollow);
    return s.Take(0.6f);  // held tones: as loud to the ear as the brighter arpeggio
}

// Two steps a second, the first just after the start and both over before the
// loop's end.
std::vector<float> StepsGrass(int rate) {
    Synth s(rate, 1.0);
    for (double at : {0.02, 0.52}) {
        s.Hiss(at, 0.25, 0.6f, 0.02, 0.07, 2500, true,
               Hash("grass") + static_cast<std::uint32_t>(at * 10));
        s.Tone(at, 0.1, 90, 60, 0.25f, 0.005, 0.03, Wave::Sine);
    }
    return s.Take(0.5f);
}

std::vector<float> StepsSnow(int rate) {
    Synth s(rate, 1.0);
    Noise jitter{Hash("snow")};
    for (double at : {0.02, 0.52}) {
        for (int k = 0; k < 28; ++k) {  // the crunch: a run of tiny cracks
            const double when = at + k * 0.0065 + 0.002 * jitter.Next();
            const float amp = 0.4f + 0.3f * jitter.Next();
            s.Hiss(when, 0.012, amp, 0.0005, 0.004, 4200, true, jitter.state);
        }
        s.Hiss(at, 0.2, 0.3f, 0.01, 0.06, 700, false, jitter.state + 1);
    }
    return s.Take(0.5f);
}

std::vector<float> Zoom(int rate) {
    Synth s(rate, 0.32);
    s.Tone(0, 0.3, 300, 520, 0.3f, 0.01, 1.0, Wave::Saw);
    s.Hiss(0.28, 0.04, 0.5f, 0.0005, 0.006, 3000, true, 31);
    return s.Take(0.4f);
}

std::vector<float> Click(int rate, double hz, std::uint32_t seed) {
    Synth s(rate, 0.05);
    s.Hiss(0, 0.04, 0.7f, 0.0003, 0.005, hz * 1.7, true, seed);
    s.Tone(0, 0.05, hz, hz * 0.8, 0.5f, 0.0005, 0.012, Wave::Sine);
    return s.Take(0.5f);
}

// The bolt back, then forward.
std::vector<float> Reload(int rate) {
    Synth s(rate, 0.55);
    s.Tone(0, 0.12, 2400, 2300, 0.4f, 0.0005, 0.02, Wave::Sine);
    s.Tone(0, 0.12, 3700, 3600, 0.25f, 0.0005, 0.015, Wave::Sine);
    s.Hiss(0, 0.05, 0.6f, 0.0003, 0.008, 5000, true, 41);
    s.Tone(0.28, 0.15, 1600, 1500, 0.45f, 0.0005, 0.03, Wave::Sine);
    s.Hiss(0.28, 0.08, 0.7f, 0.0003, 0.012, 3000, true, 42);
    return s.Take(0.7f);
}

// Each species its own pitch, from its name.
std::vector<float> Roar(int rate, std::string_view species) {
    const std::uint32_t h = Hash(species);
    const double base = 70 + h % 80;
    Synth s(rate, 1.8);
    s.Tone(0, 1.8, base, base * 0.8, 0.6f, 0.25, 0.9, Wave::Saw);
    s.Hiss(0, 1.8, 0.8f, 0.2, 0.8, 500 + h % 400, false, h);
    s.Tremble(25 + h % 10, 0.3f);
    return s.Take(0.85f);
}

std::vector<float> Blip(int rate) {
    Synth s(rate, 0.08);
    s.Tone(0, 0.08, 880, 880, 0.5f, 0.002, 0.03, Wave::Sine);
    return s.Take(0.4f);
}

struct Entry {
    const char* name;
    bool loops;
    std::vector<float> (*make)(int rate);
};

const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = {
        {"rifle_shot", false, Shot},
        {"bullet_fly", true, BulletFly},
        {"level_music", true,
         [](int r) {  // A minor, F, C, G
             return Music(r, Chords{{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}}, 1.0, 51);
         }},
        {"level_music_snow", true,
         [](int r) {  // D minor, B flat, F, C: slower, for the snow
             return Music(r, Chords{{5, 8, 12}, {1, 5, 8}, {8, 12, 15}, {3, 7, 10}}, 1.5, 57);
         }},
        {"menu_music", true,
         [](int r) {  // C, G, A minor, F
             return Music(r, Chords{{3, 7, 10}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}}, 1.25, 61);
         }},
        {"countdown", true, Countdown},
        {"level_complete", false, Complete},
        {"level_failed", false, Failed},
        {"steps_grass", true, StepsGrass},
        {"steps_snow", true, StepsSnow},
        {"zoom", false, Zoom},
        {"zoom_click", false, [](int r) { return Click(r, 1800, 71); }},
        {"reload", false, Reload},
        {"button_click", false, [](int r) { return Click(r, 1200, 81); }},
    };
    return table;
}

constexpr std::string_view kRoar = "_roar";

bool IsRoar(std::string_view name) {
    return name.size() > kRoar.size() && name.ends_with(kRoar);
}

}  // namespace

ClipSynth::Clip ClipSynth::Make(std::string_view name, int rate) {
    rate = std::clamp(rate, 8000, 192000);
    Clip clip;
    for (const Entry& e : Table())
        if (name == e.name) {
            clip.samples = e.make(rate);
            clip.loops = e.loops;
            return clip;
        }
    if (IsRoar(name)) {
        const std::string species = SameAs(name);
        clip.samples =
            Roar(rate, std::string_view(species).substr(0, species.size() - kRoar.size()));
        return clip;
    }
    clip.samples = Blip(rate);
    clip.generic = true;
    return clip;
}

// "lion_14_roar" is a lion's: the number only tells the animals apart.
std::string ClipSynth::SameAs(std::string_view name) {
    if (!IsRoar(name)) return std::string(name);
    std::string_view species = name.substr(0, name.size() - kRoar.size());
    const auto end = species.find_last_not_of("0123456789_");
    if (end != std::string_view::npos) species = species.substr(0, end + 1);
    return std::string(species) + std::string(kRoar);
}

bool ClipSynth::Knows(std::string_view name) {
    if (IsRoar(name)) return true;
    return std::any_of(Table().begin(), Table().end(),
                       [&](const Entry& e) { return name == e.name; });
}

std::vector<std::string> ClipSynth::Names() {
    std::vector<std::string> out;
    for (const Entry& e : Table()) out.emplace_back(e.name);
    return out;
}
