#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line shared by the game and its tools.
struct Options {
    bool headless = false;
    std::optional<std::string> dataDir;
    int seed = 0;
    std::optional<std::string> script;
    std::optional<double> seconds;
    bool offline = false;
    std::optional<int> memoryMb;
    std::vector<std::string> play;         // deer|dino|safari jungle|snow LEVEL, or free VARIANT
    std::vector<std::string> screenshots;  // SECONDS FILE pairs
    std::optional<std::string> record;
    std::optional<std::string> framesReport;
    bool bot = false;                // the QA player hunts the --play level, headless
    std::optional<std::string> ads;  // the simulated ad network, not the data folder's ads.json
    std::optional<std::string> storeTrace;  // QA: each store change and commit, as JSON lines
    std::optional<std::string> soakReport;  // QA: the bot's free hunt, sampled for growth
};

// The selection a --play request makes, as the mode screen would have made it.
struct PlayRequest {
    int mode_index = 0;
    int index_envirnment = 0;
    bool free_mode = false;
    int free_mode_index = 0;
    int level = 1;
};
// Makes the selection, sets the level and loads the gameplay scene at once.
void EnterLevel(const PlayRequest& request);
// Null and a one-line problem when the words do not name a level.
std::optional<PlayRequest> ParsePlay(const std::vector<std::string>& words, std::string& problem);

// Why the level a request names is not in the content tables, or null.
std::optional<std::string> MissingLevel(const PlayRequest& request,
                                        const std::vector<std::string>& words);
