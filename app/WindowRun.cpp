/*
 * Plays the game in a window in real time, or lets a script drive it there. RunWindow opens the
 * window, the drawers and the sound, then hangs the drawing on the world's onRender, where
 * screenshots are taken and the buffers swapped. Without a script its loop polls events, queues
 * them for the game, steps the world by the measured time and sleeps until the next frame is due;
 * with one, HeadlessRunner does the stepping. Recorder and FrameTimes collect as the run goes on,
 * and their results are settled after the hooks are cleared.
 */
#include "WindowRun.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "gameplay/FPSInputController.h"
#include "platform/core/GameObject.h"
#include "platform/core/PrintableText.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/services/Application.h"
#include "platform/services/Screen.h"
#include "platform/ui/DeviceInput.h"
#include "platform/window/AdScreen.h"
#include "platform/window/SceneDrawer.h"
#include "platform/window/SoundDevice.h"
#include "platform/window/UiDrawer.h"
#include "platform/window/Window.h"
#include "runner/Runner.h"
#include "scenes/BuildList.h"
#include "state/SceneNames.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLongestFrame = 0.1;  // a stall (a drag of the window) is not a leap in time
// One day in seconds: the latest moment a screenshot may ask for, and the length of an interactive
// run that sets no limit.
constexpr double kLongestRun = 86400.0;

// Frame times are kept to the microsecond, so that a recording's text reads
// back as exactly the time the frame ran with.
double Micro(double seconds) {
    // A sixtieth of a second becomes 0.016667, which StepText prints with the same six decimals.
    return std::round(seconds * 1e6) / 1e6;
}

std::string StepText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", seconds);
    return text;
}

// Writes the session as a headless script: the devices' events of a frame,
// then the frame.
class Recorder {
  public:
    bool Open(const std::string& path, const Options& options, std::string& error) {
        out_.open(path, std::ios::trunc);
        if (!out_) {
            error = "hunt: --record: cannot write " + EscapedText(path);
            return false;
        }
        out_ << "# A window session of hunt. Replay it with: hunt --headless --script FILE\n"
             << "windowed\n"
             << "seed " << options.seed << '\n';
        if (!options.play.empty()) {
            out_ << "play";
            for (auto& word : options.play) out_ << ' ' << word;
            out_ << '\n';
        }
        return true;
    }
    bool open() const { return out_.is_open(); }
    void Event(const DeviceEvent& e) {
        if (out_.is_open()) out_ << e.ScriptLine() << '\n';
    }
    void Step(double seconds) {
        if (!out_.is_open()) return;
        out_ << "step " << StepText(seconds) << '\n';
        // The counter goes up before the test, so the first flush comes after the 60th frame.
        if (++frames_ % 60 == 0) out_.flush();  // a crash loses at most a second
    }
    bool Close() {
        // With no recording asked for there is nothing to lose, so this counts as success.
        if (!out_.is_open()) return true;
        out_.close();
        // The stream's failure state sticks, so this also reports a write that failed earlier in
        // the run, not just one while closing.
        return !out_.fail();
    }

  private:
    std::ofstream out_;
    long frames_ = 0;
};

// Samples of the run, times in milliseconds. The logic and draw times are added in pairs by the
// interactive loop; the draw calls and objects are added in pairs by the render hook.
struct FrameTimes {
    std::vector<double> logic, draw;
    std::vector<int> drawCalls, objects;

    // Takes its own copy because it sorts, and the caller's samples stay in frame order. With 100
    // samples, p 0.95 picks index 95; p 1.0 would pick index 100 and is held to 99, the largest
    // value. No samples give 0.
    static double Percentile(std::vector<double> v, double p) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
    }
    static double Mean(const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / static_cast<double>(v.size());
    }
    bool Write(const std::string& path) const {
        std::ofstream out(path, std::ios::trunc);
        auto line = [&](const char* name, const std::vector<double>& v) {
            char text[160];
            std::snprintf(text, sizeof text, "%s_ms mean %.3f p50 %.3f p95 %.3f max %.3f\n", name,
                          Mean(v), Percentile(v, 0.5), Percentile(v, 0.95), Percentile(v, 1.0));
            out << text;
        };
        out << "frames " << logic.size() << '\n';
        line("logic", logic);
        line("draw", draw);
        double calls = 0, drawn = 0;
        for (int c : drawCalls) calls += c;
        for (int o : objects) drawn += o;
        // Guards the divisions when no frame was drawn; objects has the same length as drawCalls,
        // so one test covers both.
        if (!drawCalls.empty()) {
            out << "draw_calls mean " << std::lround(calls / drawCalls.size()) << '\n'
                << "renderers mean " << std::lround(drawn / objects.size()) << '\n';
        }
        return static_cast<bool>(out);
    }
};

// Frames a second the loop keeps to: the game's target, else the refresh that
// vsync waits for. A virtual display's swap does not wait, so the loop paces
// itself instead of spinning.
double FrameRate() {
    // A positive target wins over vsync. With no target, a vSyncCount of 2 gives 30 frames a
    // second, and 0 for both means no pacing at all.
    constexpr double kRefresh = 60.0;
    if (Application::targetFrameRate > 0) return Application::targetFrameRate;
    if (QualitySettings::vSyncCount > 0) return kRefresh / QualitySettings::vSyncCount;
    return 0;
}

// Whether the window shows the player's own view. The player's controller
// locks the cursor as the level loads, but a cut-scene (with its start button)
// or a bullet's camera may be the view while the game runs; the pointer is
// free for those.
bool PlayersView() {
    const Camera* view = Camera::Active();
    const auto* player = GameObject::FindObjectOfType<FPSInputController>();
    if (!view || !player) return false;
    // Climbs from the camera's own object through its parents; the view is the player's when the
    // controller's object is on that path.
    for (const GameObject* o = view->gameObject(); o; o = o->parent())
        if (o == player->gameObject()) return true;
    return false;
}

}  // namespace

std::optional<std::string> ParseScreenshots(const std::vector<std::string>& words,
                                            std::vector<Screenshot>& out) {
    // An empty list passes and adds nothing.
    if (words.size() % 2 != 0) return std::string("give SECONDS FILE");
    for (size_t i = 0; i < words.size(); i += 2) {
        const std::string& number = words[i];
        double at = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), at);
        // The end test turns down trailing text such as "5s", and the finite test is needed
        // because from_chars also reads "inf" and "nan".
        if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(at) ||
            at < 0 || at > kLongestRun)
            return "'" + EscapedPiece(number) + "' is not a number of seconds from 0 to 86400";
        if (words[i + 1].empty()) return std::string("the file name is empty");
        out.push_back({at, words[i + 1]});
    }
    // Pairs may come in any order: "5 b.png 2 a.png" yields a.png first. Shots for the same moment
    // keep the order they were given in.
    std::stable_sort(out.begin(), out.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.at < b.at; });
    return std::nullopt;
}

// Returns 2 when the recording cannot be opened or the script fails, and 1 when the window or
// drawers fail or an output cannot be written at the end.
int RunWindow(const Options& options, const std::optional<PlayRequest>& play,
              const std::vector<ScriptCommand>& script, std::vector<Screenshot>& shots) {
    Window window;
    std::string error;
    if (!window.Open(1280, 720, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    // Declared after the window, so the drawers are destroyed before the window they draw in.
    SceneDrawer scene;
    UiDrawer ui;
    if (!scene.Init(error) || !ui.Init(error)) {
        std::cerr << "hunt: cannot draw in the game window: " << error << '\n';
        return 1;
    }
    SoundDevice sound;
    std::string notice;
    if (!sound.Open(notice, error))
        std::cerr << error << '\n';  // the game plays on without sound
    else if (!notice.empty())
        std::cerr << notice << '\n';

    Recorder recorder;
    if (options.record && !recorder.Open(*options.record, options, error)) {
        std::cerr << error << '\n';
        return 2;
    }

    Application::headless = false;
    Application::launchBrowser = true;
    World& world = World::Get();
    DeviceInput device;
    AdScreen ads;  // the ads SDK's banners and full-screen ads over the game
    device.SetCover(&ads);
    FrameTimes times;
    const bool scripted = options.script.has_value();
    std::vector<DeviceEvent> events;
    double drawSeconds = 0;

    // This hook captures locals of RunWindow by reference, so it must be cleared before the
    // function returns. It is set before the level loads.
    world.onRender = [&] {
        const auto start = Clock::now();
        const int w = window.width(), h = window.height();
        scene.Draw(w, h);
        ui.Draw(w, h, Letterbox::For(w, h), &ads);
        window.Finish();
        const SceneDrawer::Stats stats = scene.LastFrame();
        times.drawCalls.push_back(stats.drawCalls);
        times.objects.push_back(stats.objects);
        for (auto& shot : shots) {
            // Game time is a sum of frame times and may land a hair under the requested second;
            // the tiny allowance keeps the shot from slipping to the next frame.
            if (shot.taken || Time::realtimeSinceStartup() + 1e-9 < shot.at) continue;
            // Marked before saving, so a file that cannot be written is reported once and not
            // tried again each frame.
            shot.taken = true;
            std::string why;
            if (SaveFramebufferPng(shot.file, w, h, why))
                std::cerr << "hunt: screenshot " << EscapedText(shot.file) << '\n';
            else
                std::cerr << "hunt: screenshot " << EscapedText(shot.file) << ": " << why << '\n';
        }
        // Comes after the screenshots, since the back buffer's content is not guaranteed once it
        // has been swapped.
        window.Swap();
        // Includes the swap, so time spent waiting for vsync counts as drawing and not as game
        // logic.
        drawSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        // A script drives the game by itself; the window only answers being closed.
        if (scripted) {
            // Events other than a resize are dropped here, so the mouse and keyboard cannot
            // disturb the script.
            events.clear();
            if (!window.Poll(events)) Application::Quit();
            for (auto& e : events)
                if (e.kind == DeviceEvent::Kind::Resize) {
                    Screen::width = static_cast<int>(e.delta.x);
                    Screen::height = static_cast<int>(e.delta.y);
                }
        }
        window.Apply(QualitySettings::vSyncCount, false,
                     Screen::sleepTimeout == SleepTimeout::NeverSleep);
        sound.Update();
    };
    // Splits a step into logic and drawing: the render hook sets drawSeconds during the step, and
    // the rest is logic. A step of 20 ms with 15 ms of drawing counts as 5 ms of logic. The reset
    // makes a step that draws nothing count as all logic.
    auto timed = [&](auto step) {
        const auto start = Clock::now();
        drawSeconds = 0;
        step();
        const double all = std::chrono::duration<double>(Clock::now() - start).count();
        times.logic.push_back(std::max(0.0, all - drawSeconds) * 1e3);
        times.draw.push_back(drawSeconds * 1e3);
    };

    int code = 0;
    InstallBuildList();
    if (play)
        EnterLevel(*play);
    else
        world.LoadNow(Scenes::kStart);

    if (scripted) {
        HeadlessRunner runner(std::cout);
        if (auto failed = runner.Run(script)) {
            std::cerr << failed->Text() << '\n';
            code = 2;
        } else {
            // Reached only when the script ran to its end; without a seconds option the extra time
            // is 0.
            runner.RunFor(options.seconds.value_or(0.0));
        }
    } else {
        const double limit = options.seconds.value_or(kLongestRun);
        auto last = Clock::now();
        // The limit is compared with the game's own clock, which can fall behind the wall clock
        // because long frames are cut short.
        while (!Application::quitRequested() && Time::realtimeSinceStartup() < limit) {
            events.clear();
            const bool open = window.Poll(events);
            // Each event goes both to the game and to the recording before the step line, so a
            // replay meets it in the same frame.
            for (auto& e : events) {
                device.Queue(e);
                recorder.Event(e);
            }
            if (!open) break;  // closing the window quits
            const auto now = Clock::now();
            double dt = Micro(std::chrono::duration<double>(now - last).count());
            last = now;
            // The first frame has no earlier frame to measure from, and a time that rounds to zero
            // would not move the game; both run as 0.016667 seconds.
            if (Time::frameCount() == 0 || dt <= 0) dt = Micro(1.0 / 60.0);
            // A stall of 0.25 seconds is played as 0.1. The recording gets this final value, the
            // one the world was stepped with.
            dt = std::min(dt, kLongestFrame);
            world.onInput = [&] { device.Apply(); };
            timed([&] { world.Step(dt); });
            recorder.Step(dt);
            // The cursor is held for aiming only while the game runs: a frozen
            // game shows a panel, and the player needs the pointer for it.
            window.Apply(QualitySettings::vSyncCount,
                         Cursor::lockState == CursorLockMode::Locked && Time::timeScale > 0 &&
                             PlayersView() && !ads.HoldsGame(),
                         Screen::sleepTimeout == SleepTimeout::NeverSleep);
            // The due time counts from the start of this frame, so the work already done is part
            // of the wait; a frame that overran does not sleep.
            if (const double rate = FrameRate(); rate > 0) {
                const auto due = now + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(1.0 / rate));
                std::this_thread::sleep_until(due);
            }
        }
    }
    // The world outlives this call, while both hooks refer to locals that are about to go.
    world.onInput = nullptr;
    world.onRender = nullptr;
    for (auto& shot : shots)
        if (!shot.taken)
            std::cerr << "hunt: screenshot " << EscapedText(shot.file)
                      << " not taken: the run ended first\n";
    if (!recorder.Close()) {
        std::cerr << "hunt: --record: the recording could not be written completely\n";
        // An earlier failure keeps its code: a script error stays 2 even if the recording fails
        // too.
        code = code ? code : 1;
    }
    if (options.framesReport && !times.Write(*options.framesReport)) {
        std::cerr << "hunt: --frames-report: cannot write " << EscapedText(*options.framesReport)
                  << '\n';
        code = code ? code : 1;
    }
    sound.Close();
    return code;
}
