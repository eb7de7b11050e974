#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runner/Options.h"
#include "runner/Script.h"

// A picture of the frame at a moment of the run (seconds since it started).
struct Screenshot {
    double at = 0;
    std::string file;
    bool taken = false;
};
// SECONDS FILE pairs; the problem with the first bad pair, or null.
std::optional<std::string> ParseScreenshots(const std::vector<std::string>& words,
                                            std::vector<Screenshot>& out);

// Plays in the window: the start scene (or the requested level), and a script
// if one is given, drawn every frame. Returns the exit code. The store, the log
// and the random seed are set up already.
int RunWindow(const Options& options, const std::optional<PlayRequest>& play,
              const std::vector<ScriptCommand>& script, std::vector<Screenshot>& shots);
