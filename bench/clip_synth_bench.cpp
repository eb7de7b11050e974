#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/window/ClipSynth.h"
#include "platform/window/SoundDevice.h"

namespace {

constexpr int kRate = 44100;

// Making one clip, the music's forty seconds among them; beside the time, the
// clip's length, peak and RMS, so a run also shows how each one sounds.
void BM_MakeClip(benchmark::State& state) {
    const std::string name = ClipSynth::Names().at(static_cast<size_t>(state.range(0)));
    state.SetLabel(name);
    ClipSynth::Clip clip;
    for (auto _ : state) {
        clip = ClipSynth::Make(name, kRate);
        benchmark::DoNotOptimize(clip.samples.data());
    }
    float peak = 0;
    double sum = 0;
    for (float s : clip.samples) {
        peak = std::max(peak, std::abs(s));
        sum += static_cast<double>(s) * s;
    }
    const auto n = static_cast<double>(clip.samples.size());
    state.counters["seconds"] = n / kRate;
    state.counters["peak_dB"] = 20 * std::log10(peak);
    state.counters["rms_dB"] = 10 * std::log10(sum / n);
}
BENCHMARK(BM_MakeClip)
    ->DenseRange(0, static_cast<int>(ClipSynth::Names().size()) - 1)
    ->Unit(benchmark::kMillisecond);

// Every clip the device makes, one after the other: the work of its thread.
void BM_MakeEveryClip(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& name : ClipSynth::Names())
            benchmark::DoNotOptimize(ClipSynth::Make(name, kRate).samples.data());
}
BENCHMARK(BM_MakeEveryClip)->Unit(benchmark::kMillisecond);

// What start-up waits for: the open, with the clips made on the device's thread.
void BM_OpenSoundDevice(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundDevice device;
    std::string notice, error;
    for (auto _ : state) {
        if (!device.Open(notice, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        device.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSoundDevice)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
