/*
 * Keeps what the devices last reported apart from what the current frame shows. The setters change
 * only the fed side; NewFrame, which the first setter call hooks into the world's Input step,
 * carries it over, and the queries read only the frame side. Answers therefore stay the same from
 * one NewFrame to the next, however often the devices report. Buttons and keys also remember
 * edges, so a quick tap is not lost, while axes and the mouse position just take the last value.
 */
#include "platform/services/Input.h"

#include "platform/core/World.h"

#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/StaticState.h"

namespace {
// Indexed by KeyCode value, so the order must follow the enum; the assertion below compares only
// the count.
constexpr const char* kKeyNames[] = {
    "None",   "Escape",    "Space",  "Return",  "LeftShift", "RightShift", "LeftControl",
    "Tab",    "Backspace", "Alpha0", "Alpha1",  "Alpha2",    "Alpha3",     "Alpha4",
    "Alpha5", "Alpha6",    "Alpha7", "Alpha8",  "Alpha9",    "A",          "B",
    "C",      "D",         "E",      "F",       "G",         "H",          "I",
    "J",      "K",         "L",      "M",       "N",         "O",          "P",
    "Q",      "R",         "S",      "T",       "U",         "V",          "W",
    "X",      "Y",         "Z",      "UpArrow", "DownArrow", "LeftArrow",  "RightArrow",
    "Mouse0", "Mouse1",    "Mouse2",
};
constexpr size_t kKeyCount = std::size(kKeyNames);
static_assert(kKeyCount == static_cast<size_t>(KeyCode::Mouse2) + 1, "a key without a name");

// Lower case without spaces or underscores, so "Left Shift" and "left_shift" match.
std::string Fold(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != ' ' && c != '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    std::string folded = Fold(name);
    // A name made only of spaces and underscores folds to nothing and names no key.
    if (folded.empty()) return std::nullopt;
    for (size_t i = 0; i < kKeyCount; ++i)
        if (folded == Fold(kKeyNames[i])) return static_cast<KeyCode>(i);
    // A lone digit matches no table entry, since those read "alpha7" once folded. "7" becomes
    // Alpha0 + 7, which needs the digit keys to stay consecutive in the enum.
    if (folded.size() == 1 && folded[0] >= '0' && folded[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (folded[0] - '0'));
    if (folded == "enter") return KeyCode::Return;
    if (folded == "esc") return KeyCode::Escape;
    return std::nullopt;
}

const char* KeyCodeName(KeyCode key) {
    // A negative value turns into a huge index, so the single comparison below covers both ends of
    // the range.
    auto i = static_cast<size_t>(key);
    return i < kKeyCount ? kKeyNames[i] : "None";
}

// ---------------------------------------------------------------- state

namespace {

// Feed collects edges as they arrive and Advance uses them up once a frame. For a tap between two
// frames, fed is false again but pressed is set: the first Advance gives held and down, the second
// gives up.
struct Control {
    bool fed = false;                             // as the device reports it now
    bool pressed = false, released = false;       // edges fed since the last frame
    bool held = false, down = false, up = false;  // this frame

    void Feed(bool now) {
        // A repeated report of the same state is no edge; without this, key auto-repeat would look
        // like new presses.
        if (now == fed) return;
        (now ? pressed : released) = true;
        fed = now;
    }

    void Advance() {
        bool before = held;
        // A press the device already let go of still shows, as held for this one frame.
        held = fed || pressed;
        // A new press while it looked held means it was let go in between.
        down = held && (!before || pressed);
        // Needs before, so a tap shows its release one frame after its press. A held key let go
        // and pressed again between frames gives down and up together while held stays true.
        up = before && (!held || released);
        // Each edge counts for one frame only.
        pressed = released = false;
    }
};

// The transparent comparison lets find take a string_view without building a string.
std::map<std::string, Control, std::less<>> buttons;
std::array<Control, kKeyCount> keys{};
std::map<std::string, float, std::less<>> fedAxes, axes;
glm::vec2 fedMouse{0.0f}, mouse{0.0f};

StaticReset reset{[] {
    buttons.clear();
    keys = {};
    fedAxes.clear();
    axes.clear();
    fedMouse = mouse = glm::vec2(0.0f);
}};

const Control* FindButton(std::string_view name) {
    auto it = buttons.find(name);
    return it == buttons.end() ? nullptr : &it->second;
}

const Control* FindKey(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < keys.size() ? &keys[i] : nullptr;
}

// The input state moves on once a frame from the first value fed in.
void JoinTheFrame() {
    // The static's initialiser runs once, so the step is registered a single time; the reset above
    // does not undo that.
    static const bool joined = [] {
        World::Get().SetStep(World::FramePoint::Input, [](double) { Input::NewFrame(); });
        return true;
    }();
    (void)joined;
}

}  // namespace

void Input::NewFrame() {
    for (auto& [name, control] : buttons) control.Advance();
    for (auto& control : keys) control.Advance();
    // The feed is copied, not emptied: an axis holds its last value until it is fed another.
    axes = fedAxes;
    mouse = fedMouse;
}

// ---------------------------------------------------------------- feed

void Input::SetButton(std::string_view name, bool held) {
    JoinTheFrame();
    auto it = buttons.find(name);
    if (it == buttons.end()) {
        if (!held) return;  // never pressed: nothing to record
        it = buttons.emplace(std::string(name), Control{}).first;
    }
    it->second.Feed(held);
}

void Input::SetKey(KeyCode key, bool held) {
    JoinTheFrame();
    // None has a slot in keys like the rest; ignoring it here keeps GetKey(KeyCode::None) false.
    if (key == KeyCode::None) return;
    auto i = static_cast<size_t>(key);
    if (i < keys.size()) keys[i].Feed(held);
}

void Input::SetAxis(std::string_view name, float value) {
    JoinTheFrame();
    // NaN or infinity centres the axis, whereas a mouse position with such a part is dropped and
    // the last good one stays.
    if (!std::isfinite(value)) value = 0.0f;
    auto it = fedAxes.find(name);
    if (it == fedAxes.end())
        fedAxes.emplace(std::string(name), value);
    else
        it->second = value;
}

void Input::SetMousePosition(glm::vec2 position) {
    JoinTheFrame();
    if (std::isfinite(position.x) && std::isfinite(position.y)) fedMouse = position;
}

std::optional<KeyCode> Input::MouseKey(int button) {
    if (button < 0 || button > 2) return std::nullopt;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

void Input::SetMouseButton(int button, bool held) {
    JoinTheFrame();
    // Mouse buttons are stored as keys, so GetKey(KeyCode::Mouse0) and GetMouseButton(0) read the
    // same record.
    if (auto key = MouseKey(button)) SetKey(*key, held);
}

// ---------------------------------------------------------------- queries

bool Input::GetButton(std::string_view name) {
    auto* c = FindButton(name);
    return c && c->held;
}

bool Input::GetButtonDown(std::string_view name) {
    auto* c = FindButton(name);
    return c && c->down;
}

bool Input::GetButtonUp(std::string_view name) {
    auto* c = FindButton(name);
    return c && c->up;
}

bool Input::GetKey(KeyCode key) {
    auto* c = FindKey(key);
    return c && c->held;
}

bool Input::GetKeyDown(KeyCode key) {
    auto* c = FindKey(key);
    return c && c->down;
}

bool Input::GetKeyUp(KeyCode key) {
    auto* c = FindKey(key);
    return c && c->up;
}

float Input::GetAxis(std::string_view name) {
    return GetAxisRaw(name);
}

float Input::GetAxisRaw(std::string_view name) {
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

glm::vec2 Input::mousePosition() {
    return mouse;
}

bool Input::GetMouseButton(int button) {
    // A button outside 0 to 2 has no key and reads as not pressed.
    auto key = MouseKey(button);
    return key && GetKey(*key);
}

bool Input::GetMouseButtonDown(int button) {
    auto key = MouseKey(button);
    return key && GetKeyDown(*key);
}

bool Input::GetMouseButtonUp(int button) {
    auto key = MouseKey(button);
    return key && GetKeyUp(*key);
}
