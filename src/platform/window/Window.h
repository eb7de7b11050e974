#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DeviceInput.h"

// The game's desktop window: SDL2 with an OpenGL 3.3 core context. It turns
// SDL's events into device events in layout units and keeps Screen current.
class Window {
  public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a window can be opened here: false with one line saying how to
    // run without one.
    static bool CanOpen(std::string& why);

    bool Open(int width, int height, std::string& error);
    // Appends this moment's device events; false once the window was closed.
    bool Poll(std::vector<DeviceEvent>& events);
    void Swap();
    // Waits until the drawing of this frame is done (for timing it).
    void Finish();

    // Follows the game's requests: vsync every n-th refresh (0 off), relative
    // mouse while the cursor is locked, the screen-saver held off while the
    // screen must never sleep.
    void Apply(int vSyncCount, bool cursorLocked, bool keepAwake);

    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0, height_ = 0;
};
