/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into DeviceEvent values. Open
 * must succeed before Swap and Finish, which need its window and context; the destructor releases
 * whatever Open got, even if it stopped half way. Poll drains the queue, translates keys and
 * buttons through KeyOf and ButtonOf, and places the pointer through Impl::Layout. Apply records
 * the cursor lock in Impl, where Poll reads it to choose between pointer positions and bare
 * movement.
 */
#include "platform/window/Window.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "platform/ui/Letterbox.h"
#include "platform/window/DriverAllocations.h"

namespace {

// Letters and digits are mapped by their distance from the first one, so SDLK_d becomes KeyCode::A
// plus 3; this needs both runs to be consecutive in KeyCode. A key with no match gives nullopt,
// and Poll drops it.
std::optional<KeyCode> KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return std::nullopt;
    }
}

// SDL numbers the middle button 2 and the right one 3, while here right is 1 and middle is 2.
// Other buttons give -1, which Poll skips.
int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    // No real setting is -1, so the first Apply reaches SDL even when it asks for 0.
    int vSync = -1;
    bool relative = false;
    bool awake = false;
    int windowWidth = 0, windowHeight = 0;  // in window units, for the pointer
    bool resized = false;

    // With a window 1280 wide and a drawable of 2560 the factor is 2, so x 100 becomes drawable
    // pixel 200 before the letterbox maps it to layout units. A window size of 0 gives a factor of
    // 1 instead of a division by zero.
    glm::vec2 Layout(int x, int y, int drawableW, int drawableH) const {
        // Pointer events come in window units; the drawable may be larger (HiDPI).
        const float sx = windowWidth > 0 ? static_cast<float>(drawableW) / windowWidth : 1.0f;
        const float sy = windowHeight > 0 ? static_cast<float>(drawableH) / windowHeight : 1.0f;
        return Letterbox::For(drawableW, drawableH)
            .ToLayout({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

// Goes backwards through Open: the context before its window, and SDL last. Each step tests its
// own field, which is what lets it clean up after an Open that returned early.
Window::~Window() {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->sdlStarted) SDL_Quit();
}

bool Window::CanOpen(std::string& why) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A driver named outright settles the question before any display is looked for. A variable
    // that is set but empty counts as unset.
    if (driver && *driver) return true;  // offscreen, kmsdrm...: let SDL try
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) return true;
    why =
        "hunt: no display to open the game window on; run with --headless, or under a virtual "
        "display (xvfb-run -a -s \"-screen 0 1280x720x24\" hunt)";
    return false;
}

bool Window::Open(int width, int height, std::string& error) {
    DriverAllocations notOurs;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("hunt: cannot start the window system: ") + SDL_GetError();
        return false;
    }
    impl_->sdlStarted = true;
    // These attributes act on windows and contexts made afterwards, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    impl_->window = SDL_CreateWindow(
        "Hunt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        error = std::string("hunt: cannot open the game window: ") + SDL_GetError();
        return false;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        error = std::string("hunt: cannot get OpenGL 3.3 for the game window: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    SDL_GL_GetDrawableSize(impl_->window, &width_, &height_);
    SDL_GetWindowSize(impl_->window, &impl_->windowWidth, &impl_->windowHeight);
    // Makes the first Poll report the starting size without waiting for a resize from SDL.
    impl_->resized = true;
    // Agrees with awake starting as false, so Apply need not call SDL until something asks to keep
    // the screen on.
    SDL_EnableScreenSaver();
    return true;
}

bool Window::Poll(std::vector<DeviceEvent>& events) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        DeviceEvent d;
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    // The sizes change at once, so later pointer events in the same Poll are
                    // already mapped with them; the Resize event itself waits until the queue is
                    // empty.
                    SDL_GL_GetDrawableSize(impl_->window, &width_, &height_);
                    SDL_GetWindowSize(impl_->window, &impl_->windowWidth, &impl_->windowHeight);
                    impl_->resized = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    d.kind = DeviceEvent::Kind::FocusLost;
                    events.push_back(d);
                }
                break;
            case SDL_MOUSEMOTION:
                // A free cursor with a button held sends a Pointer and then a Motion event; with
                // no button held it sends only Pointer, and a locked cursor sends only Motion.
                if (!impl_->relative) {
                    d.kind = DeviceEvent::Kind::Pointer;
                    d.at = impl_->Layout(e.motion.x, e.motion.y, width_, height_);
                    events.push_back(d);
                }
                // Dragging with a button, or moving while the cursor is locked, looks.
                if (impl_->relative || e.motion.state != 0) {
                    DeviceEvent m;
                    m.kind = DeviceEvent::Kind::Motion;
                    m.delta = {static_cast<float>(e.motion.xrel),
                               static_cast<float>(e.motion.yrel)};
                    events.push_back(m);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = ButtonOf(e.button.button);
                if (button < 0) break;
                d.kind = e.type == SDL_MOUSEBUTTONDOWN ? DeviceEvent::Kind::ButtonDown
                                                       : DeviceEvent::Kind::ButtonUp;
                d.button = button;
                // A locked cursor aims at the middle of the view.
                d.at = impl_->relative ? glm::vec2(Letterbox::kWidth / 2, Letterbox::kHeight / 2)
                                       : impl_->Layout(e.button.x, e.button.y, width_, height_);
                events.push_back(d);
                break;
            }
            case SDL_MOUSEWHEEL:
                d.kind = DeviceEvent::Kind::Wheel;
                d.delta = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
                // A flipped wheel reports its values with the opposite sign, and negating them
                // gives one direction for both settings.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d.delta = -d.delta;
                events.push_back(d);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key sends KEYDOWN again and again; dropping the repeats leaves one
                // KeyDown for each press.
                if (e.key.repeat) break;
                if (auto key = KeyOf(e.key.keysym.sym)) {
                    d.kind = e.type == SDL_KEYDOWN ? DeviceEvent::Kind::KeyDown
                                                   : DeviceEvent::Kind::KeyUp;
                    d.key = *key;
                    events.push_back(d);
                }
                break;
            default:
                break;
        }
    }
    // However many size changes were in the queue, one Resize goes out, last and with the final
    // size.
    if (impl_->resized) {
        impl_->resized = false;
        DeviceEvent d;
        d.kind = DeviceEvent::Kind::Resize;
        d.delta = {static_cast<float>(width_), static_cast<float>(height_)};
        events.push_back(d);
    }
    return open;
}

void Window::Swap() {
    SDL_GL_SwapWindow(impl_->window);
}

void Window::Finish() {
    glFinish();
}

void Window::Apply(int vSyncCount, bool cursorLocked, bool keepAwake) {
    // Each setting is compared with the one last applied, so calling this every frame reaches SDL
    // only on a change.
    if (vSyncCount != impl_->vSync) {
        impl_->vSync = vSyncCount;
        // SDL swaps every refresh or never; every second refresh is paced by the loop.
        SDL_GL_SetSwapInterval(vSyncCount > 0 ? 1 : 0);
    }
    if (cursorLocked != impl_->relative) {
        impl_->relative = cursorLocked;
        SDL_SetRelativeMouseMode(cursorLocked ? SDL_TRUE : SDL_FALSE);
    }
    if (keepAwake != impl_->awake) {
        impl_->awake = keepAwake;
        if (keepAwake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}
