#include "platform/sdk/GameAnalyticsService.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/PrintableText.h"
#include "platform/core/StaticState.h"
#include "platform/core/TextFile.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/services/DataFolder.h"

namespace {
constexpr std::size_t kLargestSettingsMiB = 1;  // a few keys; far more is not a settings file

// An unset variable and one set to nothing both come back empty, which callers treat as "not
// given".
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Both the start scene and the ad manager ask for the keys; a file that cannot be
// used is told once, not once per asker. A different problem (the file was
// changed meanwhile) is told again.
std::string lastProblem;
StaticReset problemReset{[] { lastProblem.clear(); }};

void Problem(const std::filesystem::path& file, const std::string& what) {
    std::string line = "Game analytics: ignoring " + EscapedText(file.string()) + ": " + what;
    if (line == lastProblem) return;
    lastProblem = line;
    Debug::Warn(line);
}

// Reads a key the file may leave out; false (after reporting) when it has the wrong type.
bool ReadKey(const nlohmann::json& section, const char* name, const std::filesystem::path& file,
             std::string& out) {
    // A missing or null key leaves out untouched and still succeeds, so the caller sees the empty
    // string it started with.
    auto it = section.find(name);
    if (it == section.end() || it->is_null()) return true;
    if (!it->is_string()) {
        Problem(file, std::string("game_analytics.") + name + " must be a string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

std::optional<GameAnalyticsSettings> FromFile() {
    const auto file = DataFolder::Get() / "settings.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;

    std::string text;
    if (auto refused = ReadTextFile(file, kLargestSettingsMiB, text)) {
        Problem(file, *refused);
        return std::nullopt;
    }

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Not the parser's message: it quotes the text it read, which may be a key.
        Problem(file, "not valid JSON at " + TextPosition(text, e.byte));
        return std::nullopt;
    } catch (const nlohmann::json::out_of_range&) {  // a number beyond a double
        Problem(file, "not valid JSON: a number is out of range");
        return std::nullopt;
    }
    if (!root.is_object()) {
        Problem(file, "expected a JSON object at the top level");
        return std::nullopt;
    }
    auto section = root.find("game_analytics");
    if (section == root.end() || section->is_null()) return std::nullopt;  // other settings only
    if (!section->is_object()) {
        Problem(file, "game_analytics must be an object");
        return std::nullopt;
    }
    GameAnalyticsSettings settings;
    if (!ReadKey(*section, "game_key", file, settings.gameKey) ||
        !ReadKey(*section, "secret_key", file, settings.secretKey))
        return std::nullopt;
    if (settings.gameKey.empty() && settings.secretKey.empty()) return std::nullopt;
    return settings;
}

// The float as its shortest decimal reads, so 0.1f is stored as 0.1, not 0.100000001.
double JsonAmount(float amount) {
    // Infinity and NaN have no decimal digits to go through, so they pass unchanged.
    if (!std::isfinite(amount)) return amount;
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, amount);
    // Starts as the plainly widened float, which stays in place if the text cannot be read back.
    double value = amount;
    std::from_chars(text, written.ptr, value);
    return value;
}
}  // namespace

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

std::string_view ResourceFlowTypeName(ResourceFlowType flowType) {
    switch (flowType) {
        case ResourceFlowType::Source:
            return "Source";
        case ResourceFlowType::Sink:
            return "Sink";
    }
    return "Unknown";
}

std::optional<GameAnalyticsSettings> GameAnalyticsSettings::Read() {
    GameAnalyticsSettings env{Env("HUNT_GA_GAME_KEY"), Env("HUNT_GA_SECRET_KEY")};
    // One variable is enough to choose the environment, so a key from there is never paired with
    // one from the file. With only HUNT_GA_GAME_KEY set, a complete settings.json is not consulted
    // and the service stays uninitialised.
    if (!env.gameKey.empty() || !env.secretKey.empty()) return env;
    return FromFile();
}

void GameAnalyticsService::Initialize(const std::string& gameKey, const std::string& secretKey) {
    if (initialized_) return;  // a second call changes nothing
    if (gameKey.empty() || secretKey.empty()) {
        Debug::Log("Game analytics: not initialised, the game key or secret key is empty");
        return;
    }
    // The keys would sign requests to the real service; the stand-in only needs
    // to know it has them, so they are not kept.
    initialized_ = true;
    Debug::Log("Game analytics: initialised");
}

bool GameAnalyticsService::InitializeFromSettings() {
    auto settings = GameAnalyticsSettings::Read();
    if (!settings) {
        Debug::Log(
            "Game analytics: no keys in HUNT_GA_GAME_KEY / HUNT_GA_SECRET_KEY or settings.json");
        return false;
    }
    Initialize(settings->gameKey, settings->secretKey);
    // Finding settings is not success yet: Initialize leaves the flag false when one of the keys
    // is empty.
    return initialized_;
}

bool GameAnalyticsService::Accepting() {
    if (initialized_) return true;
    // The old count is compared, so the first drop writes the line and later ones only add to the
    // count.
    if (dropped_++ == 0) Debug::Log("Game analytics: not initialised, dropping events");
    return false;
}

void GameAnalyticsService::DesignEvent(std::string_view eventName) {
    if (!Accepting()) return;
    AnalyticsLog::Write("game", "design", {{"name", eventName}});
}

void GameAnalyticsService::ProgressionEvent(ProgressionStatus status,
                                            std::string_view progression01,
                                            std::string_view progression02,
                                            std::string_view progression03) {
    if (!Accepting()) return;
    auto names = nlohmann::ordered_json::array({progression01});
    // An empty middle name is kept when a third follows, so that each name holds its position:
    // "a", "", "c" is stored as three entries, while "a" alone is stored as one.
    if (!progression02.empty() || !progression03.empty()) names.push_back(progression02);
    if (!progression03.empty()) names.push_back(progression03);
    AnalyticsLog::Write("game", "progression",
                        {{"status", ProgressionStatusName(status)}, {"progression", names}});
}

void GameAnalyticsService::ResourceEvent(ResourceFlowType flowType, std::string_view currency,
                                         float amount, std::string_view itemType,
                                         std::string_view itemId) {
    if (!Accepting()) return;
    AnalyticsLog::Write("game", "resource",
                        {{"flow", ResourceFlowTypeName(flowType)},
                         {"currency", currency},
                         {"amount", JsonAmount(amount)},
                         {"item_type", itemType},
                         {"item_id", itemId}});
}
