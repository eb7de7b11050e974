#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

enum class KeyCode {
    None,
    Escape,  // also the device back key
    Space,
    Return,
    LeftShift,
    RightShift,
    LeftControl,
    Tab,
    Backspace,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Mouse0,
    Mouse1,
    Mouse2,
};

// Case-insensitive; spaces and underscores are ignored ("left shift"), and "0".."9",
// "Enter" and "Esc" are understood too.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode key);

// What the player is pressing, as of the start of this frame. The window (or a
// headless script) feeds the devices at any time; NewFrame, once per frame before
// Start and Update, turns the feed into this frame's state. Main thread only.
class Input {
  public:
    static constexpr KeyCode backKey = KeyCode::Escape;

    // Named buttons ("Fire1", "Jump", ...), fed by name; an unknown one is up.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);  // pressed this frame
    static bool GetButtonUp(std::string_view name);    // released this frame
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Axes as fed (there is no smoothing); 0 for an axis never fed.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static glm::vec2 mousePosition();
    // 0 left, 1 right, 2 middle (the same as KeyCode::Mouse0..Mouse2).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // The feed: applies at the next NewFrame. A press released again before that
    // frame still reads as pressed for one frame.
    static void SetButton(std::string_view name, bool held);
    static void SetKey(KeyCode key, bool held);
    static void SetAxis(std::string_view name, float value);
    static void SetMousePosition(glm::vec2 position);
    static void SetMouseButton(int button, bool held);

    static void NewFrame();

  private:
    static std::optional<KeyCode> MouseKey(int button);
};
