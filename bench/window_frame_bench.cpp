// A frame of a running level in the window, split into the game's logic (the
// world's step) and the drawing (3D scene, interface, until the GPU is done),
// with 5 and 1,000 animals. Runs on a display of its own when there is none
// (Xvfb's software renderer in CI).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "HuntLevel.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/window/SceneDrawer.h"
#include "platform/window/UiDrawer.h"
#include "platform/window/Window.h"
#include "window/VirtualDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

struct WindowRig {
    Window window;
    SceneDrawer scene;
    UiDrawer ui;
    std::string error;
    bool ok = false;
};

WindowRig& TheRig() {
    static WindowRig* rig = [] {
        auto* s = new WindowRig;  // lives to the end: the GL context outlasts every run
        std::string why;
        if (!Window::CanOpen(why) && !VirtualDisplay::Shared(s->error)) return s;
        s->ok =
            s->window.Open(1280, 720, s->error) && s->scene.Init(s->error) && s->ui.Init(s->error);
        return s;
    }();
    return *rig;
}

void BM_WindowFrame(benchmark::State& state) {
    WindowRig& screen = TheRig();
    if (!screen.ok) {
        state.SkipWithError(("no window: " + screen.error).c_str());
        return;
    }
    if (std::string error = bench::EnterHunt(state.range(0)); !error.empty()) {
        state.SkipWithError(error.c_str());
        World::Reset();
        return;
    }
    const int w = screen.window.width(), h = screen.window.height();
    double logic = 0, draw = 0;
    SceneDrawer::Stats stats;
    for (auto _ : state) {
        const auto start = Clock::now();
        World::Get().Step();
        const auto stepped = Clock::now();
        screen.scene.Draw(w, h);
        screen.ui.Draw(w, h, Letterbox::For(w, h));
        screen.window.Finish();
        const auto drawn = Clock::now();
        screen.window.Swap();
        logic += std::chrono::duration<double, std::milli>(stepped - start).count();
        draw += std::chrono::duration<double, std::milli>(drawn - stepped).count();
        stats = screen.scene.LastFrame();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["logic_ms"] = logic / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["renderers"] = stats.objects;
    // A frame that drew nothing, or a level that stopped, measured the wrong thing.
    if (stats.objects == 0) state.SkipWithError("nothing was drawn");
    if (Time::timeScale != 1.0f) state.SkipWithError("the level stopped while it was measured");
    World::Reset();
}
BENCHMARK(BM_WindowFrame)->Arg(5)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
