#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The command line shared by the game and its tools.
struct Options {
    bool headless = false;
    std::optional<std::string> dataDir;
    int seed = 0;
    std::optional<std::string> script;
    std::optional<double> seconds;
    bool offline = false;
    std::optional<int> memoryMb;
};

// Parses argv and runs what it asks for; returns the exit code (0 ok, 1 failure,
// 2 bad argument or script line).
int RunHunt(int argc, char** argv);
