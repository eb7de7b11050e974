#pragma once
// One GL window and scene drawer for the whole test program (opening a
// context per test is slow, and two would fight over which is current), and
// the drawer's picture of the current world.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/SceneDrawer.h"
#include "platform/window/Window.h"
#include "window/VirtualDisplay.h"

// Small, so that the software renderer keeps the tests quick.
inline constexpr int kWidth = 320, kHeight = 180;

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
};

inline int Difference(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// One window and drawer for the whole program: opening a GL context per test
// is slow. The offscreen driver needs no X server; Xvfb is the fallback.
struct GlWindow {
    Window window;
    SceneDrawer drawer;
    std::string problem;

    static GlWindow& Get() {
        static std::unique_ptr<GlWindow> shared = [] {
            auto w = std::make_unique<GlWindow>();
            w->Open();
            return w;
        }();
        return *shared;
    }

    void Open() {
        std::string error;
        const char* old = std::getenv("SDL_VIDEODRIVER");
        const std::optional<std::string> before =
            old ? std::optional<std::string>(old) : std::nullopt;
        // Only for this window: other tests may want a real X window.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        bool open = window.Open(kWidth, kHeight, error);
        if (before)
            setenv("SDL_VIDEODRIVER", before->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        if (!open) {
            std::string why;
            if (!VirtualDisplay::Shared(why)) {
                problem = "no offscreen GL (" + error + ") and no virtual display (" + why + ")";
                return;
            }
            if (!window.Open(kWidth, kHeight, error)) {
                problem = "no GL window: " + error;
                return;
            }
        }
        if (!drawer.Init(error)) problem = "the drawer does not start: " + error;
    }
};

// The drawer's picture of the current world: a frame stepped, drawn and read.
class Picture {
  public:
    bool Take() {
        GlWindow& gl = GlWindow::Get();
        width_ = gl.window.width();
        height_ = gl.window.height();
        gl.drawer.Draw(width_, height_);
        stats_ = gl.drawer.LastFrame();
        std::string error;
        return ReadFramebufferRgb(width_, height_, pixels_, error);
    }
    // x and y in [0, 1] from the bottom left, as a viewport point.
    Rgb At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x * static_cast<float>(width_)), 0, width_ - 1);
        const int py =
            std::clamp(static_cast<int>((1.0f - y) * static_cast<float>(height_)), 0, height_ - 1);
        const size_t i = (static_cast<size_t>(py) * width_ + px) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    Rgb Centre() const { return At(0.5f, 0.5f); }
    Rgb Mean() const {
        long r = 0, g = 0, b = 0;
        for (size_t i = 0; i + 2 < pixels_.size(); i += 3) {
            r += pixels_[i];
            g += pixels_[i + 1];
            b += pixels_[i + 2];
        }
        const long n = std::max<long>(1, static_cast<long>(pixels_.size() / 3));
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }
    const SceneDrawer::Stats& stats() const { return stats_; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
    SceneDrawer::Stats stats_;
};
