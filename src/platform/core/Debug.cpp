/*
 * Fans each log line out to the open file, standard output, an in-memory list and a listener, each
 * only when turned on; warnings go to standard error, a bounded list and the same listener. The
 * public calls share one state and hold its mutex throughout, so lines from different threads do
 * not interleave and a setting cannot change halfway through a line.
 */
#include "platform/core/Debug.h"

#include <cstdio>
#include <mutex>

#include "platform/core/PrivateFile.h"
#include "platform/core/StaticState.h"

namespace {
struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = false;
    bool capture = false;
    std::vector<std::string> lines;
    std::vector<std::string> warnings;
    Debug::Listener listener;
};

LogState& State() {
    // Built on first use, so a call made while other files' globals are still being initialised
    // finds it ready.
    static LogState state;
    return state;
}

// The caller must already hold the mutex, which is not recursive and so cannot be taken again
// here.
void CloseLocked(LogState& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

StaticReset reset{[] { Debug::Reset(); }};
}  // namespace

void Debug::Log(std::string_view line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);  // a crash keeps every line written so far
    }
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (s.capture) s.lines.emplace_back(line);
    if (s.listener) s.listener(Line::Log, line);
}

void Debug::Warn(std::string_view line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    // The 1001st warning still reaches standard error and the listener but is not kept, which
    // bounds memory in a long run.
    if (s.warnings.size() < 1000) s.warnings.emplace_back(line);
    if (s.listener) s.listener(Line::Warning, line);
}

void Debug::SetListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

std::vector<std::string> Debug::Warnings() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.warnings;
}

void Debug::OpenFile(const std::filesystem::path& file) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // If the new file cannot be opened, file ends up null and Log skips that output.
    CloseLocked(s);
    s.file = OpenPrivateAppend(file);
}

void Debug::SetEcho(bool toStdout) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = toStdout;
}

void Debug::StartCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.capture = true;
}

std::vector<std::string> Debug::Captured() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

void Debug::ClearCaptured() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.warnings.clear();
}

void Debug::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    s.echo = false;
    s.capture = false;
    s.listener = nullptr;
    s.lines.clear();
    s.warnings.clear();
}
