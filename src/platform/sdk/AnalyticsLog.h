#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// One event as the analytics stand-ins record it.
struct AnalyticsEvent {
    std::string service;            // "game", "app" or "engine"
    std::string kind;               // "design", "progression", "resource", "named", "custom"
    nlohmann::ordered_json fields;  // the event's own fields, e.g. {"name": ...}

    // The analytics.jsonl line: service and kind first, then the fields.
    nlohmann::ordered_json Json() const;
    std::string Line() const;
};

// Where the stand-in services send their events: one JSON line each to
// analytics.jsonl in the data folder, and a copy of the latest 4096 in memory
// that tests read.
// The file is opened on the first event; if it cannot be, that is reported once
// and the events stay in memory only. Safe to call from any thread.
class AnalyticsLog {
  public:
    static void Write(std::string_view service, std::string_view kind,
                      nlohmann::ordered_json fields);
    static std::vector<AnalyticsEvent> Events();
    static void Clear();  // memory only; lines already in the file stay

    static std::filesystem::path File();  // analytics.jsonl in the data folder
};
