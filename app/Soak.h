#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A soak run: the hunting bot plays free hunting for a long stretch of headless
// play while memory, object counts and log lines are sampled; nothing may grow.

struct SoakSample {
    double at = 0;                     // seconds of play
    double wall = 0;                   // seconds of wall time since the run began
    std::size_t heap = 0, rss = 0;     // bytes
    long objects = 0, components = 0;  // alive anywhere
    long sceneObjects = 0;             // under the world's roots
    long sequences = 0, invokes = 0;   // timed work pending
    // Lines since the previous sample, by kind (digits folded into '#').
    std::map<std::string, long> warnings, logs;
};

struct SoakVerdict {
    bool pass = true;
    std::vector<std::string> failures;  // one phrase each: "heap grew 7.1% (...)"
};

// Memory at the end within 5% of the first sample (the resident set only when
// judgeRss: the address sanitizer's quarantine fills it whatever the game does);
// no count's peak in the last quarter above the first quarter's peak by more
// than the first quarter's swing and a small margin;
// no warning seen more than once that still appears in the second half. Needs
// kSoakFewestSamples: a shorter run cannot tell a swing from growth.
inline constexpr std::size_t kSoakFewestSamples = 8;
inline constexpr double kSoakSampleSeconds = 60;  // of play between samples
SoakVerdict JudgeSoak(const std::vector<SoakSample>& samples, bool judgeRss);

// The kind of a log line: its digits folded, its length bounded.
std::string LineKind(std::string_view line);

// The bot hunts the free-hunting level entered last for seconds of headless
// play, sampling every kSoakSampleSeconds; writes the report (JSON) to reportFile and the
// bot's line and the verdict to out. 0 when nothing grew and the bot hunted on.
int RunSoak(const std::string& label, double seconds, const std::string& reportFile,
            std::ostream& out);

// Why the report could not be written to reportFile, as a phrase to follow its
// name, or null. Asked before the run, so that a bad path costs no soak; it
// leaves no file behind.
std::optional<std::string> SoakReportUnwritable(const std::string& reportFile);
