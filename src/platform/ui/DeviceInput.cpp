/*
 * Translates device events to and from one-line script text, and plays queued events into Input,
 * UiPointer and Screen. Apply drains the queue in order through ApplyOne, and asks the cover
 * before the first event and after each one whether it holds the game. Motion and wheel add up
 * over the events and become axes once at the end. A left press is offered to the interface, then
 * to the cover, and counts as a shot only if neither takes it; fireFromPointer_ remembers the shot
 * so that the release ends it.
 */
#include "platform/ui/DeviceInput.h"

#include <charconv>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberText.h"
#include "platform/core/PrintableText.h"
#include "platform/core/World.h"
#include "platform/services/Screen.h"
#include "platform/ui/Letterbox.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/Widget.h"

namespace {

// Three notches in one frame give a Mouse ScrollWheel axis of 0.3.
constexpr float kWheelPerNotch = 0.1f;

const char* ButtonName(int button) {
    return button == 0 ? "Fire1" : button == 1 ? "Fire2" : "Fire3";
}

// The whole word must be a number, so "12px" fails, and so do "inf" and "nan", which from_chars
// itself accepts. out may already be written when this returns false.
bool Number(const std::string& word, float& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

std::string Num(float v) {
    return ShortestText(v);
}

}  // namespace

std::string DeviceEvent::ScriptLine() const {
    switch (kind) {
        case Kind::Pointer:
            return "pointer " + Num(at.x) + " " + Num(at.y);
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            return std::string(kind == Kind::ButtonDown ? "down " : "up ") +
                   std::to_string(button) + " " + Num(at.x) + " " + Num(at.y);
        case Kind::Motion:
            return "motion " + Num(delta.x) + " " + Num(delta.y);
        case Kind::Wheel:
            // Only the vertical part is written; FromWords sets x back to 0.
            return "wheel " + Num(delta.y);
        case Kind::KeyDown:
        case Kind::KeyUp:
            return std::string("key ") + KeyCodeName(key) + (kind == Kind::KeyDown ? " 1" : " 0");
        case Kind::Resize:
            return "screen " + Num(delta.x) + " " + Num(delta.y);
        case Kind::FocusLost:
            return "unfocus";
    }
    // Each named kind returns above, so this serves only a value from outside the enum.
    return {};
}

// out is reset first and filled only once the words pass, so a false return leaves a default
// Pointer event at 0 0 and the reason in error. On success error is not touched.
bool DeviceEvent::FromWords(const std::vector<std::string>& w, DeviceEvent& out,
                            std::string& error) {
    out = DeviceEvent{};
    // Wants exactly count words after the first ones: "pointer 640" has two words where 1 + 2 are
    // needed, and is refused.
    auto numbers = [&](size_t from, size_t count, float* into) {
        if (w.size() != from + count) {
            error =
                w[0] + " takes " + std::to_string(count) + (count == 1 ? " number" : " numbers");
            return false;
        }
        for (size_t i = 0; i < count; ++i)
            if (!Number(w[from + i], into[i])) {
                error = w[0] + ": '" + EscapedPiece(w[from + i], kQuotedChars, '\'') +
                        "' is not a number";
                return false;
            }
        return true;
    };
    // w[0] is read below and inside numbers, so an empty list has to leave here.
    if (w.empty()) {
        error = "empty device line";
        return false;
    }
    const std::string& verb = w[0];
    float n[3] = {};
    if (verb == "pointer") {
        if (!numbers(1, 2, n)) return false;
        out.kind = Kind::Pointer;
        out.at = {n[0], n[1]};
    } else if (verb == "down" || verb == "up") {
        if (!numbers(1, 3, n)) return false;
        // Compared as floats before the cast, so 1.5 is refused rather than cut down to button 1.
        if (n[0] != 0 && n[0] != 1 && n[0] != 2) {
            error = verb + ": the button is 0, 1 or 2";
            return false;
        }
        out.kind = verb == "down" ? Kind::ButtonDown : Kind::ButtonUp;
        out.button = static_cast<int>(n[0]);
        out.at = {n[1], n[2]};
    } else if (verb == "motion") {
        if (!numbers(1, 2, n)) return false;
        out.kind = Kind::Motion;
        out.delta = {n[0], n[1]};
    } else if (verb == "wheel") {
        if (!numbers(1, 1, n)) return false;
        out.kind = Kind::Wheel;
        out.delta = {0, n[0]};
    } else if (verb == "screen") {
        if (!numbers(1, 2, n)) return false;
        // The limits are whole and checked before rounding, so rounding cannot leave them: 16383.6
        // becomes 16384, while 0.9 is refused.
        if (n[0] < 1 || n[1] < 1 || n[0] > 16384 || n[1] > 16384) {
            error = "screen: the size is 1 to 16384 pixels a side";
            return false;
        }
        out.kind = Kind::Resize;
        // ApplyOne casts the size to int, which would cut 1279.6 to 1279; rounding here makes it
        // 1280.
        out.delta = {std::round(n[0]), std::round(n[1])};
    } else if (verb == "unfocus") {
        if (w.size() != 1) {
            error = "unfocus takes nothing";
            return false;
        }
        out.kind = Kind::FocusLost;
    } else if (verb == "key") {
        // With any other word count key stays empty, and the || below then stops before it reads
        // w[2].
        auto key = w.size() == 3 ? KeyCodeFromName(w[1]) : std::nullopt;
        if (!key || (w[2] != "0" && w[2] != "1")) {
            error = "key takes a key name and 1 (down) or 0 (up)";
            return false;
        }
        out.kind = w[2] == "1" ? Kind::KeyDown : Kind::KeyUp;
        out.key = *key;
    } else {
        error = "not a device line: '" + EscapedPiece(verb, kQuotedChars, '\'') + "'";
        return false;
    }
    return true;
}

void DeviceInput::Apply() {
    // A press held across a scene load is let go, so a held fire does not shoot
    // in the next scene, nor a held click land on it.
    if (sceneOfPress_ >= 0 && World::Get().loads() != sceneOfPress_) {
        if (fireFromPointer_) Input::SetButton("Fire1", false);
        fireFromPointer_ = false;
        UiPointer::Cancel();
        // Without this the test above would stay true and cancel again on the following frames.
        sceneOfPress_ = -1;
    }
    // The cover gets its frame before Hold asks it, so a change it makes now already counts for
    // this frame's events.
    if (cover_) cover_->Frame();
    Hold();
    // A click runs game code, which may queue events. Those land in queued_ for the next Apply
    // instead of growing the list being walked.
    auto events = std::move(queued_);
    queued_.clear();
    for (const auto& e : events) {
        ApplyOne(e);
        Hold();  // a press may have closed what held the game
    }
    // Motion from events that came before the cover took hold in this same frame is dropped as
    // well.
    if (held_) motion_ = glm::vec2(0.0f), wheel_ = 0.0f;
    // The axes are written every frame, even at zero, so the look stops when the mouse does. Ten
    // pixels give 1.
    Input::SetAxis("Mouse X", motion_.x * kLookPerPixel);
    // Device y grows downward and the axis upward: 20 pixels down give -2.
    Input::SetAxis("Mouse Y", -motion_.y * kLookPerPixel);
    Input::SetAxis("Mouse ScrollWheel", wheel_ * kWheelPerNotch);
    motion_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
}

// What was down when the cover came is let go, so that no shot, walk or look
// runs on under it.
void DeviceInput::Hold() {
    const bool held = cover_ && cover_->HoldsGame();
    // Releases only on the change into being held. After that ApplyOne blocks new presses, so
    // there is nothing more of its own to let go.
    if (held && !held_) ReleaseAll();
    held_ = held;
}

// Routes one event. While the cover holds the game, only left presses reach the cover, and new
// input is swallowed; releases, size and focus go on to the second switch.
void DeviceInput::ApplyOne(const DeviceEvent& e) {
    if (held_) {
        switch (e.kind) {
            case DeviceEvent::Kind::ButtonDown:
                // Hold runs right before each call and sets held_ only when there is a cover, so
                // cover_ is not null here.
                if (e.button == 0 && cover_->Press(e.at)) Debug::Log("pointer: press on ad");
                return;
            case DeviceEvent::Kind::Motion:
            case DeviceEvent::Kind::Wheel:
            case DeviceEvent::Kind::KeyDown:
            case DeviceEvent::Kind::Pointer:
                return;
            default:
                break;  // let-gos, the size and the focus as ever
        }
    }
    // Each axis is scaled by itself and y is flipped. On a 1920x1080 screen the layout point 640
    // 180 becomes 960 and (720 - 180) * 1.5 = 810.
    auto pixels = [](glm::vec2 layout) {
        // Input's mouse position is in screen pixels from the bottom left.
        const float sx = static_cast<float>(Screen::width) / Letterbox::kWidth;
        const float sy = static_cast<float>(Screen::height) / Letterbox::kHeight;
        return glm::vec2(layout.x * sx, (Letterbox::kHeight - layout.y) * sy);
    };
    switch (e.kind) {
        case DeviceEvent::Kind::FocusLost:
            ReleaseAll();
            break;
        case DeviceEvent::Kind::Resize:
            Screen::width = static_cast<int>(e.delta.x);
            Screen::height = static_cast<int>(e.delta.y);
            break;
        case DeviceEvent::Kind::Pointer:
            // Set before Move, which can run a slider's listeners; one that reads the mouse
            // position then gets the new one.
            Input::SetMousePosition(pixels(e.at));
            UiPointer::Move(e.at);
            break;
        case DeviceEvent::Kind::ButtonDown:
            Input::SetMousePosition(pixels(e.at));
            if (e.button == 0) {
                // A press on the interface is not a shot. The log says which it was,
                // so a session's clicks can be read back.
                Ref<Widget> under = UiPointer::TopmostAt(e.at);
                // under is looked up before Press, because Press can run slider listeners that
                // change what lies there.
                if (UiPointer::Press(e.at)) {
                    Input::SetMouseButton(e.button, true);
                    // The load count at the press lets Apply notice a scene load while the button
                    // is down.
                    sceneOfPress_ = World::Get().loads();
                    Debug::Log(
                        "pointer: press on " +
                        (under ? EscapedText(under->gameObject()->Path()) : std::string("?")));
                } else if (cover_ && cover_->Press(e.at)) {
                    // A banner takes what no control of the game's would: the
                    // game's own buttons stay usable under the bottom banner.
                    Debug::Log("pointer: press on ad");
                } else {
                    Input::SetMouseButton(e.button, true);
                    sceneOfPress_ = World::Get().loads();
                    // Keeps a shot apart from a click, so that letting go of a click leaves Fire1
                    // alone.
                    fireFromPointer_ = true;
                    Input::SetButton("Fire1", true);
                    Debug::Log("pointer: fire");
                }
            } else {
                // The right and middle buttons are offered to neither the interface nor the cover.
                Input::SetMouseButton(e.button, true);
                Input::SetButton(ButtonName(e.button), true);
            }
            break;
        case DeviceEvent::Kind::ButtonUp:
            Input::SetMousePosition(pixels(e.at));
            Input::SetMouseButton(e.button, false);
            if (e.button == 0) {
                if (fireFromPointer_) Input::SetButton("Fire1", false);
                fireFromPointer_ = false;
                // Release can run a button's actions, so the mouse button and Fire1 are already up
                // when that game code looks at them.
                if (UiPointer::Captured()) UiPointer::Release(e.at);
                // Cleared after the click, so that a scene loaded by the click is not taken next
                // frame for a press held across a load.
                sceneOfPress_ = -1;
            } else {
                Input::SetButton(ButtonName(e.button), false);
            }
            break;
        case DeviceEvent::Kind::Motion:
            // A drag that moves a slider or a scroll view does not also turn the view.
            if (!UiPointer::Captured()) motion_ += e.delta;
            break;
        case DeviceEvent::Kind::Wheel:
            wheel_ += e.delta.y;
            break;
        case DeviceEvent::Kind::KeyDown:
        case DeviceEvent::Kind::KeyUp: {
            const bool down = e.kind == DeviceEvent::Kind::KeyDown;
            Input::SetKey(e.key, down);
            const auto i = static_cast<size_t>(e.key);
            // keys_ ends at KeyCode::Mouse2, so a code beyond it reaches Input but is not
            // recorded.
            if (i < std::size(keys_)) keys_[i] = down;
            if (e.key == KeyCode::Space) Input::SetButton("Jump", down);
            // Walk reads keys_, so it comes after the key is recorded.
            Walk();
            break;
        }
    }
}

// W A S D and the arrows make the walking axes; opposite keys cancel.
void DeviceInput::Walk() {
    // Two keys for the same direction count once: D with RightArrow gives 1, not 2.
    auto held = [&](KeyCode a, KeyCode b) {
        return keys_[static_cast<int>(a)] || keys_[static_cast<int>(b)] ? 1.0f : 0.0f;
    };
    Input::SetAxis("Horizontal",
                   held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow));
    Input::SetAxis("Vertical",
                   held(KeyCode::W, KeyCode::UpArrow) - held(KeyCode::S, KeyCode::DownArrow));
}

void DeviceInput::ReleaseAll() {
    for (size_t i = 0; i < std::size(keys_); ++i)
        if (keys_[i]) {
            keys_[i] = false;
            Input::SetKey(static_cast<KeyCode>(i), false);
        }
    Input::SetButton("Jump", false);
    Input::SetButton("Fire2", false);
    Input::SetButton("Fire3", false);
    for (int b = 0; b < 3; ++b) Input::SetMouseButton(b, false);
    // Fire1 is let go only if the pointer pressed it, while Jump, Fire2 and Fire3 are let go
    // regardless.
    if (fireFromPointer_) Input::SetButton("Fire1", false);
    fireFromPointer_ = false;
    UiPointer::Cancel();
    // Runs after keys_ is emptied, so both walking axes become 0.
    Walk();
}
