#include "platform/window/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

// How loud each clip peaks, as a share of full scale. The mixer adds its
// channels, and a hunt can sound the music, the steps, a shot, the kill cue
// and the countdown at once: those five add up to 0.88, under -1 dBFS (0.891),
// so the sound device's limiter stays out of a hunt's usual mix. The rest
// sound over the music and little else.
constexpr float kMusicPeak = 0.18f;
constexpr float kShotPeak = 0.40f;
constexpr float kStepsPeak = 0.08f;
constexpr float kKillCuePeak = 0.12f;
constexpr float kCountdownPeak = 0.10f;
constexpr float kBulletFlyPeak = 0.15f;  // the slow-motion shot, beside the kill cue
constexpr float kStingPeak = 0.35f;      // level complete or failed
constexpr float kReloadPeak = 0.22f;
constexpr float kZoomPeak = 0.15f;
constexpr float kClickPeak = 0.25f;
constexpr float kRoarPeak = 0.35f;
constexpr float kBlipPeak = 0.25f;

// The tunes. Chords are one a bar, semitones from A4, root first; the pad
// plays them an octave down and the bass two. A tune's length is its bars.
enum class Lead { Mallet, Bell, Pluck };
enum class Groove { HandDrums, Brushes, Light };

struct Tune {
    double bpm;
    int beats;  // a bar's
    int key;    // the tonic, semitones from A4
    bool minor;
    std::vector<std::array<int, 3>> chords;
    Lead lead;
    Groove groove;
    double padAttack;            // seconds
    std::vector<int> quietBars;  // bars the melody rests: the tune breathes
    std::uint32_t seed;          // picks the melody's rhythms and steps
};

// A minor at 96 bpm: 16 bars of 2.5 s, a marimba over hand drums.
const Tune kJungle = {96,
                      4,
                      0,
                      true,
                      {{0, 3, 7},
                       {-4, 0, 3},
                       {3, 7, 10},
                       {-2, 2, 5},  // Am F C G
                       {0, 3, 7},
                       {-4, 0, 3},
                       {-2, 2, 5},
                       {-5, -2, 2},  // Am F G Em
                       {-4, 0, 3},
                       {-2, 2, 5},
                       {3, 7, 10},
                       {0, 3, 7},  // F G C Am
                       {-7, -4, 0},
                       {-5, -2, 2},
                       {-4, 0, 3},
                       {-2, 2, 5}},  // Dm Em F G
                      Lead::Mallet,
                      Groove::HandDrums,
                      0.08,
                      {0, 1, 8, 9},
                      51};

// D minor, a slow waltz: 20 bars of 2 s, bells over a slow pad.
const Tune kSnow = {90,
                    3,
                    -7,
                    true,
                    {{-7, -4, 0},   {-11, -7, -4}, {-4, 0, 3},    {-9, -5, -2},  // Dm Bb F C
                     {-7, -4, 0},   {-2, 1, 5},    {-11, -7, -4}, {0, 4, 7},     // Dm Gm Bb A
                     {-11, -7, -4}, {-4, 0, 3},    {-9, -5, -2},  {-7, -4, 0},   // Bb F C Dm
                     {-2, 1, 5},    {-7, -4, 0},   {-11, -7, -4}, {0, 4, 7},     // Gm Dm Bb A
                     {-7, -4, 0},   {-11, -7, -4}, {-2, 1, 5},    {0, 4, 7}},    // Dm Bb Gm A
                    Lead::Bell,
                    Groove::Brushes,
                    0.6,
                    {0, 1, 10, 11},
                    57};

// C major at 100 bpm: 16 bars of 2.4 s, a light pluck for the menus.
const Tune kMenu = {100,
                    4,
                    3,
                    false,
                    {{3, 7, 10},
                     {-2, 2, 5},
                     {0, 3, 7},
                     {-4, 0, 3},  // C G Am F
                     {3, 7, 10},
                     {-4, 0, 3},
                     {-2, 2, 5},
                     {-2, 2, 5},  // C F G G
                     {0, 3, 7},
                     {-5, -2, 2},
                     {-4, 0, 3},
                     {3, 7, 10},  // Am Em F C
                     {-4, 0, 3},
                     {-7, -4, 0},
                     {-2, 2, 5},
                     {-2, 2, 5}},  // F Dm G G
                    Lead::Pluck,
                    Groove::Light,
                    0.05,
                    {0, 8},
                    61};

constexpr double kTwoPi = 6.283185307179586;

// One cycle of a wave in a table: start-up makes a couple of minutes of sound,
// and std::sin per sample would be most of that work.
class WaveTable {
  public:
    static constexpr int kSize = 4096;
    // harmonics[k] is the weight of harmonic k + 1; the table peaks at 1.
    explicit WaveTable(std::initializer_list<float> harmonics) {
        float most = 0;
        for (int i = 0; i <= kSize; ++i) {
            double v = 0;
            int k = 1;
            for (float h : harmonics) v += h * std::sin(kTwoPi * k++ * i / kSize);
            t_[static_cast<size_t>(i)] = static_cast<float>(v);
            most = std::max(most, std::abs(t_[static_cast<size_t>(i)]));
        }
        for (float& x : t_) x /= most;
    }
    // phase in [0, 1)
    float At(float phase) const {
        const float x = phase * kSize;
        const auto i = static_cast<int>(x);
        const float f = x - static_cast<float>(i);
        return t_[static_cast<size_t>(i)] * (1 - f) + t_[static_cast<size_t>(i) + 1] * f;
    }

  private:
    std::array<float, kSize + 1> t_{};
};

enum class Wave { Sine, Soft, Hollow, Mallet, Saw };

const WaveTable& TableOf(Wave wave) {
    static const WaveTable sine{1};
    static const WaveTable soft{1, 0.35f, 0.15f};                        // a mellow instrument
    static const WaveTable hollow{1, 0, 1 / 3.0f, 0, 1 / 5.0f};          // odd harmonics, reedy
    static const WaveTable mallet{1, 0, 0, 0.3f, 0, 0, 0, 0, 0, 0.08f};  // a wooden bar
    static const WaveTable saw{1,         1 / 2.0f,  1 / 3.0f,  1 / 4.0f,  1 / 5.0f,  1 / 6.0f,
                               1 / 7.0f,  1 / 8.0f,  1 / 9.0f,  1 / 10.0f, 1 / 11.0f, 1 / 12.0f,
                               1 / 13.0f, 1 / 14.0f, 1 / 15.0f, 1 / 16.0f};
    switch (wave) {
        case Wave::Sine:
            break;
        case Wave::Soft:
            return soft;
        case Wave::Hollow:
            return hollow;
        case Wave::Mallet:
            return mallet;
        case Wave::Saw:
            return saw;
    }
    return sine;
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
    // A whole number in [0, n).
    int Pick(int n) { return static_cast<int>((Next() * 0.5 + 0.5) * 0.9999 * n); }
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
    // the last release seconds so that it ends on silence. Stepped per sample:
    // an exp per sample would be most of the start-up's work.
    struct Envelope {
        size_t length, attack, release;
        float fall, level = 1.0f;
        Envelope(size_t samples, double att, double tau, double rel, int rate)
            : length(samples),
              attack(static_cast<size_t>(att * rate)),
              release(std::max<size_t>(1, static_cast<size_t>(rel * rate))),
              fall(static_cast<float>(std::exp(-1.0 / (tau * rate)))) {}
        float Next(size_t k) {
            float e = level;
            level *= fall;
            if (k < attack) e *= static_cast<float>(k) / static_cast<float>(attack);
            if (const size_t left = length - k; left < release)
                e *= static_cast<float>(left) / static_cast<float>(release);
            return e;
        }
    };

    // Pitch glides from f0 to f1 over the length.
    void Tone(double start, double length, double f0, double f1, float amp, double attack,
              double tau, Wave wave, double release = 0.005) {
        const WaveTable& table = TableOf(wave);
        Each(start, length, [&](float* out, size_t n, size_t count) {
            Envelope env(n, attack, tau, release, rate_);
            auto step = static_cast<float>(f0 / rate_);
            const auto glide =
                static_cast<float>((f1 - f0) / rate_ / static_cast<double>(std::max<size_t>(n, 1)));
            float phase = 0;
            for (size_t k = 0; k < count; ++k) {
                out[k] += amp * env.Next(k) * table.At(phase);
                phase += step;
                step += glide;
                if (phase >= 1) phase -= 1;
            }
        });
    }

    void Hiss(double start, double length, float amp, double attack, double tau, double hz,
              bool bandPass, std::uint32_t seed, float damping = -1) {
        Noise noise{seed};
        Filter filter(hz, rate_, damping > 0 ? damping : bandPass ? 0.5f : 1.0f);
        Each(start, length, [&](float* out, size_t n, size_t count) {
            Envelope env(n, attack, tau, 0.005, rate_);
            for (size_t k = 0; k < count; ++k)
                out[k] += amp * env.Next(k) * filter.Run(noise.Next(), bandPass);
        });
    }

    // A loud sound's roughness: amplitude swinging at hz.
    void Tremble(double hz, float depth) {
        const WaveTable& sine = TableOf(Wave::Sine);
        const auto step = static_cast<float>(hz / rate_);
        float phase = 0;
        for (float& x : out_) {
            x *= 1.0f - depth + depth * sine.At(phase);
            phase += step;
            if (phase >= 1) phase -= 1;
        }
    }

    // Everything so far comes back after delay, each time by feedback quieter.
    void Echo(double delay, float feedback) {
        const auto d = static_cast<size_t>(delay * rate_);
        for (size_t i = d; d > 0 && i < out_.size(); ++i) out_[i] += feedback * out_[i - d];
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

    // Made longer than the loop: what rings on past its end sounds over its
    // start, as it would when the loop comes round.
    void Wrap(double loopSeconds) {
        const auto n = std::min(out_.size(), static_cast<size_t>(loopSeconds * rate_));
        for (size_t i = n; i < out_.size(); ++i) out_[(i - n) % n] += out_[i];
        out_.resize(n);
    }

    // A gentle saturation: the loudest moments give a little, so that at
    // the same peak the whole sounds fuller.
    void Soften(float drive) {
        float most = 0;
        for (float x : out_) most = std::max(most, std::abs(x));
        if (!(most > 0)) return;
        for (float& x : out_) {
            const float v = std::clamp(x / most * drive, -3.0f, 3.0f);
            x = v * (27 + v * v) / (27 + 9 * v * v);  // close to tanh
        }
    }

    std::vector<float> Take(float peak) {
        float most = 0;
        for (float s : out_) most = std::max(most, std::abs(s));
        if (most > 0)
            for (float& s : out_) s *= peak / most;
        return std::move(out_);
    }

  private:
    // f(out, n, count) adds the first count of a sound's n samples from start:
    // one cut short by the clip's end still shapes itself over its whole length.
    template <class F>
    void Each(double start, double length, F&& f) {
        const auto from = std::min(out_.size(), static_cast<size_t>(std::max(0.0, start) * rate_));
        const auto n = static_cast<size_t>(std::max(0.0, length) * rate_);
        f(out_.data() + from, n, std::min(n, out_.size() - from));
    }

    int rate_;
    std::vector<float> out_;
};

// A crack, the blast's body and a boom, then the rumble and the echoes off
// the trees: most of the clip is its tail.
std::vector<float> Shot(int rate) {
    Synth s(rate, 1.8);
    s.Hiss(0, 0.03, 1.0f, 0.0003, 0.006, 9000, false, 11);  // the crack
    s.Hiss(0, 0.4, 0.6f, 0.001, 0.05, 1800, false, 12);
    s.Tone(0, 0.6, 110, 45, 0.7f, 0.002, 0.12, Wave::Sine);
    s.Hiss(0.02, 1.78, 0.5f, 0.06, 0.7, 220, false, 13);  // the rumble
    const double echoes[][2] = {{0.14, 0.3}, {0.31, 0.2}, {0.52, 0.14}, {0.8, 0.1}, {1.1, 0.06}};
    std::uint32_t seed = 14;
    for (const auto& [at, amp] : echoes)
        s.Hiss(at, 0.3, static_cast<float>(amp), 0.004, 0.06, 1400 - at * 900, false, seed++);
    return s.Take(kShotPeak);
}

std::vector<float> BulletFly(int rate) {
    Synth s(rate, 2.1);
    s.Hiss(0, 2.1, 1.0f, 0.0001, 1e9, 900, true, 21);
    s.Tone(0, 2.1, 1150, 1150, 0.08f, 0.0001, 1e9, Wave::Sine);
    s.Tremble(3, 0.4f);  // three swells in the two-second loop
    s.Seam(2.0, 0.1);
    return s.Take(kBulletFlyPeak);
}

// Four bell notes climbing a major chord, the top one left to ring.
std::vector<float> KillCue(int rate) {
    Synth s(rate, 0.9);
    const int steps[] = {10, 15, 19, 22};  // G5 C6 E6 G6
    for (int k = 0; k < 4; ++k) {
        const double f = Note(steps[k]);
        const double at = 0.005 + 0.065 * k;
        const double tau = k == 3 ? 0.3 : 0.12;
        s.Tone(at, 0.88 - at, f, f, 0.5f, 0.003, tau, Wave::Sine);
        s.Tone(at, 0.4, f * 2, f * 2, 0.12f, 0.002, tau / 3, Wave::Sine);  // the bell's ping
    }
    return s.Take(kKillCuePeak);
}

// The melody's notes: a walk over the tune's scale that lands on a chord tone
// on each bar's first beat, with a rhythm picked afresh each bar, so that no
// two bars sound the same. The last bar of each four rests on a long note.
void Melody(Synth& s, const Tune& tune, double bar) {
    static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
    static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    const int* scale = tune.minor ? kMinor : kMajor;
    const int top = tune.lead == Lead::Bell ? 19 : 12;  // bells an octave higher
    auto pitch = [&](int degree) {
        const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
        return tune.key + 12 * octave + scale[degree - 7 * octave];
    };
    // Slots are eighths; 'x' starts a note.
    static const char* const kFour[] = {"x.x.x.x.", "x..xx.x.", "x...x.x.", "x.xx..x.",
                                        "..x.x.xx", "x.x..xx.", "x..x..x."};
    static const char* const kThree[] = {"x.x.x.", "x...x.", "x.xx..", "..x.x.", "x..xx."};
    const int slots = tune.beats * 2;
    const double slot = bar / slots;
    Noise rng{tune.seed};
    int degree = top - 5;
    for (size_t b = 0; b < tune.chords.size(); ++b) {
        if (std::count(tune.quietBars.begin(), tune.quietBars.end(), static_cast<int>(b))) continue;
        const bool cadence = b % 4 == 3;
        const char* rhythm = cadence           ? "x......."
                             : tune.beats == 3 ? kThree[rng.Pick(5)]
                                               : kFour[rng.Pick(7)];
        for (int k = 0; k < slots; ++k) {
            if (rhythm[k] != 'x') continue;
            int step = rng.Pick(5) - 2;  // -2 to 2
            if (degree > top - 2) step = -std::abs(step) - 1;
            if (degree < top - 9) step = std::abs(step) + 1;
            degree += step;
            if (k == 0) {  // the nearest chord tone
                for (int d = 0; d < 4; ++d) {
                    const auto& chord = tune.chords[b];
                    auto fits = [&](int deg) {
                        const int pc = ((pitch(deg) % 12) + 12) % 12;
                        return std::any_of(chord.begin(), chord.end(),
                                           [&](int n) { return ((n % 12) + 12) % 12 == pc; });
                    };
                    if (fits(degree + d)) {
                        degree += d;
                        break;
                    }
                    if (fits(degree - d)) {
                        degree -= d;
                        break;
                    }
                }
            }
            int next = k + 1;
            while (next < slots && rhythm[next] != 'x') ++next;
            const double at = static_cast<double>(b) * bar + k * slot;
            const double length = (next - k) * slot + (cadence ? bar * 0.4 : 0.1);
            const double f = Note(pitch(degree));
            switch (tune.lead) {
                case Lead::Mallet:
                    s.Tone(at, length, f, f, 0.5f, 0.003, 0.22, Wave::Mallet, 0.05);
                    break;
                case Lead::Bell:  // partials of a bell are not harmonics
                    s.Tone(at, length + 0.8, f, f, 0.4f, 0.002, 0.7, Wave::Sine, 0.2);
                    s.Tone(at, 0.6, f * 2.76, f * 2.76, 0.1f, 0.002, 0.15, Wave::Sine);
                    break;
                case Lead::Pluck:
                    s.Tone(at, length, f, f, 0.45f, 0.004, 0.3, Wave::Soft, 0.05);
                    break;
            }
        }
    }
}

// The pad holds each bar's chord into the next, the bass walks under it.
void Harmony(Synth& s, const Tune& tune, double bar) {
    const size_t bars = tune.chords.size();
    for (size_t b = 0; b < bars; ++b) {
        const auto& chord = tune.chords[b];
        const double at = bar * static_cast<double>(b);
        for (int n : chord) {
            const double f = Note(n - 12);
            s.Tone(at, bar + 0.3, f, f, 0.16f, tune.padAttack, bar * 2, Wave::Soft, 0.3);
        }
        const double root = Note(chord[0] - 24), fifth = Note(chord[2] - 24);
        const double beat = bar / tune.beats;
        switch (tune.groove) {
            case Groove::HandDrums:  // root, root, fifth; a pickup every other bar
                s.Tone(at, beat * 1.5, root, root, 0.5f, 0.005, 0.3, Wave::Soft, 0.05);
                s.Tone(at + beat * 1.5, beat, root, root, 0.35f, 0.005, 0.2, Wave::Soft, 0.05);
                s.Tone(at + beat * 2.5, beat * 1.5, fifth, fifth, 0.4f, 0.005, 0.3, Wave::Soft,
                       0.05);
                if (b % 2)
                    s.Tone(at + beat * 3.5, beat / 2, fifth, fifth, 0.3f, 0.005, 0.1, Wave::Soft,
                           0.03);
                break;
            case Groove::Brushes:  // one long root, a fifth in the even bars
                s.Tone(at, bar + 0.2, root, root, 0.45f, 0.05, bar, Wave::Soft, 0.3);
                if (b % 2 == 0)
                    s.Tone(at + beat * 2, beat, fifth, fifth, 0.25f, 0.03, beat, Wave::Soft, 0.1);
                break;
            case Groove::Light:
                s.Tone(at, beat * 2, root, root, 0.45f, 0.005, 0.4, Wave::Soft, 0.05);
                s.Tone(at + beat * 2, beat * 2, fifth, fifth, 0.35f, 0.005, 0.4, Wave::Soft, 0.05);
                break;
        }
    }
}

void Rhythm(Synth& s, const Tune& tune, double bar) {
    const double beat = bar / tune.beats;
    Noise rng{tune.seed * 7 + 1};
    for (size_t b = 0; b < tune.chords.size(); ++b) {
        const double at = bar * static_cast<double>(b);
        const auto seed = [&] {
            rng.Next();
            return rng.state;
        };
        switch (tune.groove) {
            case Groove::HandDrums: {
                for (double low : {0.0, 2.5})
                    s.Tone(at + low * beat, 0.3, 150, 80, 0.45f, 0.001, 0.07, Wave::Sine);
                // The high drum's part changes bar by bar; the fourth bar fills.
                static const char* const kHigh[] = {"..x...x.", "..x..xx.", ".x.x..x.", "..x.x..x"};
                const char* high = b % 4 == 3 ? "..x.xxxx" : kHigh[rng.Pick(4)];
                for (int k = 0; k < 8; ++k)
                    if (high[k] == 'x')
                        s.Tone(at + k * beat / 2, 0.2, 330, 260, 0.35f, 0.001, 0.04, Wave::Sine);
                for (int k = 0; k < 16; ++k)  // the shaker, leaning on the off-beats
                    s.Hiss(at + k * beat / 4, 0.06, k % 2 ? 0.1f : 0.05f, 0.004, 0.015, 7000, true,
                           seed());
                break;
            }
            case Groove::Brushes:  // a soft sweep each beat, the first longer
                for (int k = 0; k < tune.beats; ++k)
                    s.Hiss(at + k * beat, k ? 0.2 : 0.5, k ? 0.04f : 0.07f, 0.03, k ? 0.05 : 0.15,
                           5000, true, seed());
                break;
            case Groove::Light:
                for (int k = 0; k < tune.beats; ++k) {
                    if (k % 2 == 0)
                        s.Tone(at + k * beat, 0.25, 120, 50, 0.5f, 0.001, 0.06, Wave::Sine);
                    else
                        s.Hiss(at + k * beat, 0.15, 0.15f, 0.002, 0.03, 2200, true, seed());
                    s.Hiss(at + (k + 0.5) * beat, 0.05, 0.06f, 0.002, 0.012, 8000, true, seed());
                }
                break;
        }
    }
}

std::vector<float> Music(int rate, const Tune& tune) {
    const double bar = 60.0 / tune.bpm * tune.beats;
    const double length = bar * static_cast<double>(tune.chords.size());
    Synth s(rate, length + 3);  // room for what rings on past the end
    Melody(s, tune, bar);
    if (tune.lead != Lead::Mallet) s.Echo(bar / tune.beats * 1.5, 0.3f);  // the lead's alone
    Harmony(s, tune, bar);
    Rhythm(s, tune, bar);
    s.Wrap(length);
    s.Soften(1.6f);
    return s.Take(kMusicPeak);
}

std::vector<float> Countdown(int rate) {
    Synth s(rate, 1.0);
    s.Tone(0.001, 0.09, 1000, 1000, 0.8f, 0.001, 0.025, Wave::Sine);
    s.Tone(0.001, 0.09, 2000, 2000, 0.2f, 0.001, 0.015, Wave::Sine);
    return s.Take(kCountdownPeak);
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
    return s.Take(kStingPeak);
}

std::vector<float> Failed(int rate) {
    Synth s(rate, 1.7);
    const int steps[] = {-2, -3, -4};  // G4 F#4 F4, then E4 sinking
    for (int k = 0; k < 3; ++k) {
        const double f = Note(steps[k]);
        s.Tone(0.3 * k, 0.32, f, f, 0.5f, 0.01, 0.5, Wave::Hollow);
    }
    s.Tone(0.9, 0.8, Note(-5), Note(-7), 0.5f, 0.01, 0.5, Wave::Hollow);
    // Held tones: as loud to the ear as the brighter arpeggio.
    return s.Take(kStingPeak * 0.75f);
}

// Two steps a second, the first just after the start and both over before the
// loop's end. Grass is a soft rustle: blades brushing the boot, a dull thud.
std::vector<float> StepsGrass(int rate) {
    Synth s(rate, 1.0);
    for (double at : {0.02, 0.52}) {
        const auto seed = Hash("grass") + static_cast<std::uint32_t>(at * 10);
        s.Hiss(at, 0.3, 0.7f, 0.03, 0.08, 1200, false, seed);
        s.Hiss(at + 0.04, 0.22, 0.3f, 0.02, 0.06, 900, true, seed + 1, 1.2f);
        s.Tone(at, 0.1, 80 - at * 10, 55, 0.3f, 0.008, 0.03, Wave::Sine);
    }
    return s.Take(kStepsPeak);
}

// Snow crunches: a quick run of tiny bright cracks as it packs, and a squeak.
std::vector<float> StepsSnow(int rate) {
    Synth s(rate, 1.0);
    Noise jitter{Hash("snow")};
    for (double at : {0.02, 0.52}) {
        for (int k = 0; k < 28; ++k) {
            const double when = at + k * 0.0065 + 0.002 * jitter.Next();
            const float amp = 0.4f + 0.3f * jitter.Next();
            s.Hiss(when, 0.012, amp, 0.0005, 0.004, 4200, true, jitter.state);
        }
        s.Hiss(at, 0.2, 0.4f, 0.01, 0.06, 700, false, jitter.state + 1);
    }
    s.Soften(2.0f);  // the loudest cracks give: as loud as steps on grass
    return s.Take(kStepsPeak);
}

std::vector<float> Zoom(int rate) {
    Synth s(rate, 0.32);
    s.Tone(0, 0.3, 300, 520, 0.3f, 0.01, 1.0, Wave::Saw);
    s.Hiss(0.28, 0.04, 0.5f, 0.0005, 0.006, 3000, true, 31);
    return s.Take(kZoomPeak);
}

std::vector<float> Click(int rate, double hz, std::uint32_t seed, float peak) {
    Synth s(rate, 0.05);
    s.Hiss(0, 0.04, 0.7f, 0.0003, 0.005, hz * 1.7, true, seed);
    s.Tone(0, 0.05, hz, hz * 0.8, 0.5f, 0.0005, 0.012, Wave::Sine);
    return s.Take(peak);
}

// The bolt back, then forward.
std::vector<float> Reload(int rate) {
    Synth s(rate, 0.55);
    s.Tone(0, 0.12, 2400, 2300, 0.4f, 0.0005, 0.02, Wave::Sine);
    s.Tone(0, 0.12, 3700, 3600, 0.25f, 0.0005, 0.015, Wave::Sine);
    s.Hiss(0, 0.05, 0.6f, 0.0003, 0.008, 5000, true, 41);
    s.Tone(0.28, 0.15, 1600, 1500, 0.45f, 0.0005, 0.03, Wave::Sine);
    s.Hiss(0.28, 0.08, 0.7f, 0.0003, 0.012, 3000, true, 42);
    return s.Take(kReloadPeak);
}

// Each species its own pitch, from its name.
std::vector<float> Roar(int rate, std::string_view species) {
    const std::uint32_t h = Hash(species);
    const double base = 70 + h % 80;
    Synth s(rate, 1.8);
    s.Tone(0, 1.8, base, base * 0.8, 0.6f, 0.25, 0.9, Wave::Saw);
    s.Hiss(0, 1.8, 0.8f, 0.2, 0.8, 500 + h % 400, false, h);
    s.Tremble(25 + h % 10, 0.3f);
    return s.Take(kRoarPeak);
}

std::vector<float> Blip(int rate) {
    Synth s(rate, 0.08);
    s.Tone(0, 0.08, 880, 880, 0.5f, 0.002, 0.03, Wave::Sine);
    return s.Take(kBlipPeak);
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
        {"kill_cue", false, KillCue},
        {"level_music", true, [](int r) { return Music(r, kJungle); }},
        {"level_music_snow", true, [](int r) { return Music(r, kSnow); }},
        {"menu_music", true, [](int r) { return Music(r, kMenu); }},
        {"countdown", true, Countdown},
        {"level_complete", false, Complete},
        {"level_failed", false, Failed},
        {"steps_grass", true, StepsGrass},
        {"steps_snow", true, StepsSnow},
        {"zoom", false, Zoom},
        {"zoom_click", false, [](int r) { return Click(r, 1800, 71, kZoomPeak); }},
        {"reload", false, Reload},
        {"button_click", false, [](int r) { return Click(r, 1200, 81, kClickPeak); }},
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
