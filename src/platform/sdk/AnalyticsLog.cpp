#include "platform/sdk/AnalyticsLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/core/Debug.h"
#include "platform/core/PrivateFile.h"
#include "platform/core/StaticState.h"
#include "platform/services/DataFolder.h"

namespace {
// The copy in memory is for tests, which look at recent events; a session of
// hours must not keep them all.
constexpr std::size_t kKeptInMemory = 4096;

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool opened = false;  // tried already; a failure is not retried
    std::deque<AnalyticsEvent> events;
};

// Built on first use, so other static objects can call in during start-up.
LogState& State() {
    static LogState state;
    return state;
}

void OpenLocked(LogState& s) {
    s.opened = true;
    const auto path = AnalyticsLog::File();
    std::error_code ec;
    CreatePrivateFolders(path.parent_path(), ec);  // may run before the store
    s.file = OpenPrivateAppend(path);
    if (!s.file) {
        Debug::Warn("Analytics: cannot open " + path.string() + " (" + std::strerror(errno) +
                    "); events are kept in memory only");
    }
}

// Clearing opened lets the next Write ask for the path again and reopen the file.
StaticReset reset{[] {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.opened = false;
    s.events.clear();
}};
}  // namespace

nlohmann::ordered_json AnalyticsEvent::Json() const {
    nlohmann::ordered_json line{{"service", service}, {"kind", kind}};
    // Fields that are not an object, such as null, add nothing. A field named like a key above
    // replaces its value.
    if (fields.is_object()) line.update(fields);
    return line;
}

std::string AnalyticsEvent::Line() const {
    // Names come from game data as they are; bad UTF-8 must not throw here.
    return Json().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsLog::Write(std::string_view service, std::string_view kind,
                         nlohmann::ordered_json fields) {
    AnalyticsEvent event{std::string(service), std::string(kind), std::move(fields)};
    std::string line = event.Line();
    line += '\n';

    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.opened) OpenLocked(s);
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fflush(s.file);  // a crash keeps every event written so far
    }
    s.events.push_back(std::move(event));
    if (s.events.size() > kKeptInMemory) s.events.pop_front();
}

std::vector<AnalyticsEvent> AnalyticsLog::Events() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return {s.events.begin(), s.events.end()};
}

void AnalyticsLog::Clear() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.events.clear();
}

std::filesystem::path AnalyticsLog::File() {
    return DataFolder::Get() / "analytics.jsonl";
}
