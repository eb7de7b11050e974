#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The game's debug log: one line per call, to debug.log in the data folder and,
// when echo is on (headless), to standard output. Safe to call from any thread.
class Debug {
  public:
    static void Log(std::string_view line);

    static void OpenFile(const std::filesystem::path& file);  // appends
    static void SetEcho(bool toStdout);

    // Problems the engine reports about itself (a bad call, an unknown scene):
    // standard error, never the game's log. Tests can read them back.
    static void Warn(std::string_view line);
    static std::vector<std::string> Warnings();

    // Tests: keep every line in memory from now on.
    static void StartCapture();
    static std::vector<std::string> Captured();
    static void ClearCaptured();

    // Soak runs: sees each log and warning line as it is written, from any
    // thread, under the log's lock (so it must not write to the log). Empty
    // stops it.
    enum class Line { Log, Warning };
    using Listener = std::function<void(Line, std::string_view)>;
    static void SetListener(Listener listener);

    // Closes the file, stops echo, capture and the listener.
    static void Reset();
};
