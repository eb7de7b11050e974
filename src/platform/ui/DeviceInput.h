#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/services/Input.h"

// One thing the player did with the mouse or keyboard, as the window saw it.
// Pointer places are in layout units (1280x720, top-left origin); motion is in
// window pixels, wheel in notches.
struct DeviceEvent {
    enum class Kind {
        Pointer,
        ButtonDown,
        ButtonUp,
        Motion,
        Wheel,
        KeyDown,
        KeyUp,
        Resize,
        FocusLost
    };
    Kind kind = Kind::Pointer;
    glm::vec2 at{0.0f};     // Pointer, ButtonDown, ButtonUp
    glm::vec2 delta{0.0f};  // Motion (x right, y down), Wheel (y up), Resize (pixels)
    int button = 0;         // 0 left, 1 right, 2 middle
    KeyCode key = KeyCode::None;

    // One script line ("pointer 640 360", "down 0 640 360", "key W 1", ...) and
    // back; the recorder and the replay use the same words.
    std::string ScriptLine() const;
    static bool FromWords(const std::vector<std::string>& words, DeviceEvent& out,
                          std::string& error);
};

// Something shown over the game that takes the pointer: the ads SDK's banners
// and full-screen ads. While it holds the game, the game gets no input at all.
class InputCover {
  public:
    virtual ~InputCover() = default;
    // Once a frame, before the frame's events.
    virtual void Frame() {}
    virtual bool HoldsGame() = 0;
    // A left press at this layout point; true when the cover took it.
    virtual bool Press(glm::vec2 at) = 0;
};

// Turns device events into the game's input: named axes and buttons, keys, the
// interface's clicks and drags. The window and a replayed recording both feed
// it, so that a replay does what the session did. Apply runs inside a frame
// (the input hook), because a click runs game code.
class DeviceInput {
  public:
    void Queue(const DeviceEvent& event) { queued_.push_back(event); }
    // Applies the queued events in order, then this frame's motion and wheel.
    void Apply();
    // Mouse motion in pixels to look input.
    static constexpr float kLookPerPixel = 0.1f;

    // Lets go of everything held (the window lost focus).
    void ReleaseAll();
    // What lies over the game, offered every press first; null for none.
    void SetCover(InputCover* cover) { cover_ = cover; }

  private:
    void ApplyOne(const DeviceEvent& e);
    void Walk();
    std::vector<DeviceEvent> queued_;
    glm::vec2 motion_{0.0f};
    float wheel_ = 0.0f;
    bool fireFromPointer_ = false;  // the left button is down as a shot
    long sceneOfPress_ = -1;
    bool keys_[static_cast<int>(KeyCode::Mouse2) + 1] = {};
    InputCover* cover_ = nullptr;
    bool held_ = false;  // the cover holds the game
    void Hold();
};
