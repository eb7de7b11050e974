#pragma once
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/DeviceInput.h"

// One line of a headless script.
struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
    double number = 0;   // seconds, frames or value, where the verb has one
    double seconds = 0;  // hold and axis
    DeviceEvent device;  // pointer, down, up, motion, wheel, key, screen, unfocus
};

struct ScriptError {
    int line = 0;
    std::string message;
    std::string Text() const { return "script line " + std::to_string(line) + ": " + message; }
};

// Reads the whole script before anything runs, so that a bad line stops the run
// before it starts. Returns the error of the first bad line. A UTF-8 byte-order
// mark at the start is skipped.
std::optional<ScriptError> ParseScript(std::istream& in, std::vector<ScriptCommand>& out);

// The banner kinds `inspect ad KIND` knows, by their log codes.
bool IsBannerKind(const std::string& word);
inline constexpr const char* kInspectAdUsage =
    "inspect PATH, or inspect ad smallBanner|smallAdaptiveBanner|smallSmartBanner|mediumBanner";

// A word of a script as a message quotes it: escaped, at most kQuotedChars
// characters, between apostrophes.
std::string Quoted(const std::string& word);

// Splits a line into words; "double quotes" keep spaces; # starts a comment.
std::optional<std::string> SplitWords(const std::string& line, std::vector<std::string>& words);
