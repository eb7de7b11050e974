/*
 * Plays free hunting with the bot for a long stretch and judges whether memory, object counts or
 * repeated warnings keep growing. RunSoak steps the world, and at a fixed interval Take records a
 * sample, which also empties the Tally of log lines gathered since the one before. JudgeSoak then
 * compares the end of the run with its beginning, and the samples, totals and verdict go to a JSON
 * report with a summary on the stream. The Tally is locked because log lines may come from other
 * threads.
 */
#include "Soak.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "Bot.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/PrintableText.h"
#include "platform/core/World.h"
#include "platform/services/Application.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro and Clang through __has_feature, hence the two
// tests. The result picks the source of the heap figure and whether resident memory is judged.
#define HUNT_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUNT_SOAK_ASAN 1
#endif
#endif
#ifdef HUNT_SOAK_ASAN
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC ships the runtime without its interface headers.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#else
#include <malloc.h>
#endif

namespace {

// With 100 MiB in the first sample, 104 MiB at the end passes and 106 MiB fails.
constexpr double kMemoryGrowth = 0.05;  // of the first sample
constexpr long kCountMargin = 32;       // beyond the first quarter's swing: a few dead bodies
// Counted before escaping, so the finished kind can be longer.
constexpr std::size_t kLongestKind = 160;
constexpr std::size_t kMostKinds = 200;  // beyond this, lines count as "(other lines)"

// Bytes the program holds at this moment. The sanitizer replaces malloc, so its own counter is
// asked there. glibc reports blocks from its arenas and large blocks mapped on their own
// separately, and both are needed for the sum.
std::size_t HeapBytes() {
#ifdef HUNT_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The second number in statm is the resident size in pages: 25600 pages of 4096 bytes are 100 MiB.
// Gives 0 when the file or the page size cannot be read.
std::size_t ResidentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(file, "%lu %lu", &size, &resident) == 2;
    std::fclose(file);
    const long page = sysconf(_SC_PAGESIZE);
    return read && page > 0 ? resident * static_cast<std::size_t>(page) : 0;
}

// Log and warning lines by kind since the last sample. Written from any thread.
class Tally {
  public:
    // The kind is worked out before the lock is taken, so other threads wait only for the
    // counting. Once kMostKinds kinds are known, a new one is counted as "(other lines)", while
    // those already known keep their own count.
    void Add(Debug::Line line, std::string_view text) {
        std::string kind = LineKind(text);
        std::lock_guard lock(mutex_);
        if (!kinds_.count(kind)) {
            if (kinds_.size() >= kMostKinds)
                kind = "(other lines)";
            else
                kinds_.insert(kind);
        }
        ++(line == Debug::Line::Warning ? warnings_ : logs_)[kind];
    }
    // Moves the counts out and leaves empty maps, so each sample holds only the lines of its own
    // interval.
    void TakeInto(SoakSample& sample) {
        std::lock_guard lock(mutex_);
        sample.warnings = std::exchange(warnings_, {});
        sample.logs = std::exchange(logs_, {});
    }

  private:
    std::mutex mutex_;
    // Shared by warnings and logs and not cleared with them, so the limit on kinds holds for the
    // whole run.
    std::set<std::string> kinds_;
    std::map<std::string, long> warnings_, logs_;
};

// Not a pure reading: it empties the tally, so every call begins a new interval for the log lines.
SoakSample Take(double at, double wall, Tally& tally) {
    SoakSample s;
    s.at = at;
    s.wall = wall;
    s.heap = HeapBytes();
    s.rss = ResidentBytes();
    s.objects = LiveCount<GameObject>::Live();
    s.components = LiveCount<Component>::Live();
    for (GameObject* root : World::Get().Roots())
        root->Walk([&](GameObject&) { ++s.sceneObjects; });
    s.sequences = static_cast<long>(World::Get().SequenceCount());
    s.invokes = static_cast<long>(World::Get().InvokeCount());
    tally.TakeInto(s);
    return s;
}

std::string MiB(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

// The sign is always printed: 0.05 gives "+5.0%".
std::string Percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f%%", share * 100);
    return text;
}

// Growth as a share of from: 200 to 210 is 0.05. Both are converted before the subtraction,
// because an unsigned difference would wrap when the figure shrinks. A from of 0 gives 0 instead
// of a division by zero.
double Change(std::size_t from, std::size_t to) {
    return from ? (static_cast<double>(to) - static_cast<double>(from)) / from : 0.0;
}

// A label with a pointer to the sample's field, so one loop in JudgeSoak can judge all the counts.
struct CountFigure {
    const char* name;
    long SoakSample::*field;
};
// A row here is all it takes to have another long field of SoakSample judged.
const CountFigure kCounts[] = {{"live objects", &SoakSample::objects},
                               {"live components", &SoakSample::components},
                               {"scene objects", &SoakSample::sceneObjects},
                               {"sequences", &SoakSample::sequences},
                               {"timed calls", &SoakSample::invokes}};

// Wall time is rounded to milliseconds. The two maps start as empty objects, so a sample without
// lines shows {} rather than null.
nlohmann::json ToJson(const SoakSample& s) {
    nlohmann::json j = {{"at", s.at},
                        {"wall", std::round(s.wall * 1000) / 1000},
                        {"heap", s.heap},
                        {"rss", s.rss},
                        {"objects", s.objects},
                        {"components", s.components},
                        {"scene_objects", s.sceneObjects},
                        {"sequences", s.sequences},
                        {"invokes", s.invokes},
                        {"warnings", nlohmann::json::object()},
                        {"log", nlohmann::json::object()}};
    for (auto& [kind, n] : s.warnings) j["warnings"][kind] = n;
    for (auto& [kind, n] : s.logs) j["log"][kind] = n;
    return j;
}

}  // namespace

// Makes lines that differ only in their numbers count as one kind by turning each run of digits
// into a single #: "took 12.5 ms" and "took 7.25 ms" both become "took #.# ms".
std::string LineKind(std::string_view line) {
    std::string kind;
    for (std::size_t i = 0; i < line.size() && kind.size() < kLongestKind; ++i) {
        const char c = line[i];
        if (c >= '0' && c <= '9') {
            if (kind.empty() || kind.back() != '#') kind += '#';
        } else {
            kind += c;
        }
    }
    // Shown on a terminal and kept in JSON: printable, valid UTF-8.
    return EscapedText(kind);
}

// Each check adds its own reason, so one run can report several failures. Only too few samples
// ends the judging early, which also keeps front and back below from being called on an empty
// list.
SoakVerdict JudgeSoak(const std::vector<SoakSample>& samples, bool judgeRss) {
    SoakVerdict verdict;
    auto fail = [&](std::string why) {
        verdict.pass = false;
        verdict.failures.push_back(std::move(why));
    };
    if (samples.size() < kSoakFewestSamples) {
        fail("too few samples to judge: " + std::to_string(samples.size()) + " of the " +
             std::to_string(kSoakFewestSamples) + " needed");
        return verdict;
    }
    const SoakSample& first = samples.front();
    const SoakSample& last = samples.back();
    auto memory = [&](const char* name, std::size_t from, std::size_t to) {
        // Compares the last sample with the first and ignores peaks between them. substr(1) drops
        // the plus sign, so the text reads "grew 6.0%".
        if (static_cast<double>(to) > static_cast<double>(from) * (1 + kMemoryGrowth))
            fail(std::string(name) + " grew " + Percent(Change(from, to)).substr(1) + " (" +
                 MiB(from) + " after the first minute, " + MiB(to) + " at the end)");
    };
    memory("heap", first.heap, last.heap);
    if (judgeRss) memory("resident memory", first.rss, last.rss);

    // Rounded down but at least one sample: 10 samples give quarters of 2.
    const std::size_t quarter = std::max<std::size_t>(1, samples.size() / 4);
    for (const CountFigure& figure : kCounts) {
        // The first quarter shows how far the count swings at play (bullets in
        // flight, dead bodies waiting to go); the last may swing as far, no more.
        long early = samples[0].*figure.field, low = early, late = 0;
        for (std::size_t i = 0; i < quarter; ++i) {
            early = std::max(early, samples[i].*figure.field);
            low = std::min(low, samples[i].*figure.field);
        }
        for (std::size_t i = samples.size() - quarter; i < samples.size(); ++i)
            late = std::max(late, samples[i].*figure.field);
        // With an early peak of 50 and an early low of 40, the limit is 50 + 10 + 32 = 92; a late
        // peak of 93 fails.
        if (late > early + (early - low) + kCountMargin)
            fail(std::string(figure.name) + " grew from " + std::to_string(early) +
                 " (first quarter's peak) to " + std::to_string(late) + " (last quarter's)");
    }

    // A warning once is news; one that comes back and is still coming has no end.
    std::map<std::string, long> total, late;
    // Fails a kind seen at least twice in all and at least once in the second half. Of 10 samples
    // the second half starts at index 5: one warning at index 2 and one at 7 fail, two at index 2
    // pass, and so does a single one at 7.
    for (std::size_t i = 0; i < samples.size(); ++i)
        for (auto& [kind, n] : samples[i].warnings) {
            total[kind] += n;
            if (i >= samples.size() / 2) late[kind] += n;
        }
    for (auto& [kind, n] : late)
        if (n > 0 && total[kind] > 1)
            fail("warning repeated " + std::to_string(total[kind]) + " times, " +
                 std::to_string(n) + " in the second half: " + kind);
    return verdict;
}

// Finds out by opening the file, and returns nothing when that works or the reason when it does
// not.
std::optional<std::string> SoakReportUnwritable(const std::string& reportFile) {
    // A new file is made and taken away again; an existing one is opened without
    // truncating, and without waiting should it be a pipe.
    int fd = ::open(reportFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(reportFile.c_str());
        return std::nullopt;
    }
    // Only an existing file earns a second attempt. Any other error, such as a missing folder,
    // goes straight to the message below, which reads errno from whichever open failed last.
    if (errno == EEXIST) {
        fd = ::open(reportFile.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return std::nullopt;
        }
    }
    return std::string("cannot be written: ") + std::strerror(errno);
}

int RunSoak(const std::string& label, double seconds, const std::string& reportFile,
            std::ostream& out) {
#ifdef HUNT_SOAK_ASAN
    // Resident memory is still sampled and printed in this build, but it cannot fail the run.
    const bool judgeRss = false;
    const char* build = "address sanitizer";
#else
    const bool judgeRss = true;
    const char* build = "plain";
#endif
    World& world = World::Get();
    Tally tally;
    // Warnings given before the listener is installed, while the level was loading for instance,
    // are counted into the first sample.
    for (const std::string& line : Debug::Warnings()) tally.Add(Debug::Line::Warning, line);
    Bot bot(label, true);
    // Both callbacks refer to the local tally and bot, so they must be gone before those are
    // destroyed. The destructor clears them even when a step throws.
    struct Hooks {
        Hooks(World& w, Tally& tally, Bot& bot) : world(w) {
            Debug::SetListener(
                [&tally](Debug::Line l, std::string_view text) { tally.Add(l, text); });
            world.onInput = [&bot] { bot.Frame(); };
        }
        ~Hooks() {
            world.onInput = nullptr;
            Debug::SetListener(nullptr);
        }
        Hooks(const Hooks&) = delete;
        Hooks& operator=(const Hooks&) = delete;
        World& world;
    };
    std::vector<SoakSample> samples;
    const auto began = std::chrono::steady_clock::now();
    auto wall = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    long frame = 0;
    {
        Hooks hooks(world, tally, bot);
        const long frames = std::lround(seconds / world.fixedStep);
        // At least 1, since the loop divides by it. A step of 0.02 s and a sample every 60 s would
        // give 3000 frames.
        const long every = std::max(1L, std::lround(kSoakSampleSeconds / world.fixedStep));
        // Stops early when the bot's run is over or the game asks to quit; the samples taken so
        // far are judged all the same.
        while (frame < frames && !bot.Over() && !Application::quitRequested()) {
            world.Step();
            if (++frame % every == 0)
                samples.push_back(
                    Take(static_cast<double>(frame) * world.fixedStep, wall(), tally));
        }
        if (!bot.Over()) bot.TimeUp();
        const double at = static_cast<double>(frame) * world.fixedStep;
        // Adds the closing sample unless the last frame has just been sampled. It also takes one
        // when no interval was completed, so front and back below have something to return.
        if (samples.empty() || samples.back().at < at) samples.push_back(Take(at, wall(), tally));
    }

    const SoakVerdict verdict = JudgeSoak(samples, judgeRss);
    const SoakSample& first = samples.front();
    const SoakSample& last = samples.back();
    long warnings = 0;
    nlohmann::json totals = {{"warnings", nlohmann::json::object()},
                             {"log", nlohmann::json::object()}};
    for (const SoakSample& s : samples) {
        for (auto& [kind, n] : s.warnings) {
            warnings += n;
            // value(kind, 0L) starts a kind not met before at 0.
            totals["warnings"][kind] = totals["warnings"].value(kind, 0L) + n;
        }
        for (auto& [kind, n] : s.logs) totals["log"][kind] = totals["log"].value(kind, 0L) + n;
    }

    nlohmann::json report = {
        {"label", label},
        {"seconds_of_play", last.at},
        {"wall_seconds", std::round(last.wall * 10) / 10},
        {"sample_every", kSoakSampleSeconds},
        {"build", build},
        {"resident_memory_judged", judgeRss},
        {"bot", bot.Report()},
        {"samples", nlohmann::json::array()},
        {"totals", totals},
        {"verdict", {{"pass", verdict.pass}, {"failures", verdict.failures}}},
    };
    for (const SoakSample& s : samples) report["samples"].push_back(ToJson(s));

    out << bot.Report() << '\n';
    char wallText[32];
    std::snprintf(wallText, sizeof wallText, "%.0f", last.wall);
    out << "soak: " << label << ", " << last.at << " s of play in " << wallText << " s: heap "
        << MiB(first.heap) << " -> " << MiB(last.heap) << " ("
        << Percent(Change(first.heap, last.heap)) << "), resident " << MiB(first.rss) << " -> "
        << MiB(last.rss) << " (" << Percent(Change(first.rss, last.rss))
        << (judgeRss ? "" : ", not judged under the sanitizer") << "), objects " << first.objects
        << " -> " << last.objects << ", components " << first.components << " -> "
        << last.components << ", warnings " << warnings << '\n';
    if (!verdict.pass) {
        std::string line;
        for (const std::string& why : verdict.failures) line += (line.empty() ? "" : "; ") + why;
        out << "soak: failed: " << line << '\n';
    }

    // The report is written whether the verdict is a pass or a failure.
    std::ofstream file(reportFile, std::ios::trunc);
    file << report.dump(1) << '\n';
    // Closed before the test because buffered text may reach the disk only now; a failure of that
    // last write shows in the stream's state.
    file.close();
    if (!file) {
        out << "soak: cannot write the report to " << EscapedText(reportFile) << '\n';
        return 1;
    }
    // Success takes both a passing verdict and a bot that won.
    return verdict.pass && bot.Won() ? 0 : 1;
}
