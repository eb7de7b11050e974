#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/window/AdScreen.h"
#include "runner/Script.h"

class GameObject;

// Drives the running game from a script, between and inside frames. Prints
// `inspect` and `tree` lines ("@ ...") to out.
class HeadlessRunner {
  public:
    explicit HeadlessRunner(std::ostream& out);
    ~HeadlessRunner();

    // Runs the commands in order; stops at the first one that cannot be done.
    std::optional<ScriptError> Run(const std::vector<ScriptCommand>& commands);
    // Runs whole frames for this much real time, or until the game asks to quit.
    void RunFor(double seconds);
    void RunFrames(long frames);

    // Object lookups of the script commands: a path, or a name that exactly one
    // object has (one active object, when activeOnly).
    GameObject* Resolve(const std::string& target, bool activeOnly, std::string& error) const;
    std::string Inspect(const GameObject& object) const;
    std::vector<std::string> Tree() const;

  private:
    std::optional<std::string> Execute(const ScriptCommand& command);
    std::optional<std::string> Click(const std::string& target);
    std::optional<std::string> Aim(const std::string& target);
    std::optional<std::string> Slide(const std::string& target, double value);
    void InOneFrame(std::function<void()> input);
    template <class W>
    W* Control(const std::string& target, const char* kind, std::string& error) const;
    void HoldInput(const std::string& name, float value, bool isAxis, double seconds, long frames);

    std::optional<std::string> Ad(const std::string& action);
    std::optional<std::string> InspectAd(const std::string& kind);

    std::ostream& out_;
    AdScreen ads_;  // a replayed session's presses on ads, as the window took them
    DeviceInput device_;
};

// Parses and runs a script text; "" when it ran through, else the error line.
std::string RunScriptText(const std::string& script, std::ostream& out);
