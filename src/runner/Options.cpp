/*
 * Takes a play request from words to a loaded level. ParsePlay checks the words and fills a
 * PlayRequest, MissingLevel compares its level with the content tables, and EnterLevel writes it
 * into the shared ModeSelection and GameManager and loads the gameplay scene. EnterLevel checks
 * nothing itself, so a caller runs the other two first, as the script's play command does.
 */
#include "runner/Options.h"

#include <charconv>
#include <map>

#include "platform/core/PrintableText.h"
#include "platform/core/World.h"
#include "runner/Script.h"
#include "scenes/LevelContent.h"
#include "scenes/StartScene.h"
#include "state/GameManager.h"
#include "state/ModeSelection.h"
#include "state/SceneNames.h"

std::optional<PlayRequest> ParsePlay(const std::vector<std::string>& words, std::string& problem) {
    // The whole word must be a number in range: "12x" stops before the end and is refused, and so
    // is a value too big for an int.
    auto number = [](const std::string& word, int min, int max) -> std::optional<int> {
        int value = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max)
            return std::nullopt;
        return value;
    };
    PlayRequest request;
    if (words.size() == 2 && words[0] == "free") {
        auto variant = number(words[1], 0, 5);
        if (!variant) {
            problem = "--play free: the variant must be 0 to 5, not " + Quoted(words[1]);
            return std::nullopt;
        }
        // Free mode has its own mode index, 3, after the three named modes. The level stays at its
        // default of 1, which EnterLevel still stores.
        request.mode_index = 3;
        request.free_mode = true;
        request.free_mode_index = *variant;
        return request;
    }
    static const std::map<std::string, int> modes = {{"deer", 0}, {"dino", 1}, {"safari", 2}};
    static const std::map<std::string, int> places = {{"jungle", 0}, {"snow", 1}};
    auto usage = "--play takes deer|dino|safari jungle|snow LEVEL, or free VARIANT";
    // "free" with a wrong word count also ends here, since it is not among the modes.
    if (words.size() != 3 || !modes.count(words[0]) || !places.count(words[1])) {
        problem = usage;
        return std::nullopt;
    }
    auto level = number(words[2], 1, 10000);
    if (!level) {
        problem = "--play: " + Quoted(words[2]) + " is not a level number";
        return std::nullopt;
    }
    request.mode_index = modes.at(words[0]);
    request.index_envirnment = places.at(words[1]);
    request.level = *level;
    return request;
}

void EnterLevel(const PlayRequest& request) {
    // Straight into a level, the level is the first scene: the ad manager comes with it.
    World::Get().BeginBuild();
    AddAdManager();
    World::Get().EndBuild();
    auto selection = std::make_shared<ModeSelection>();
    selection->mode_index = request.mode_index;
    selection->index_envirnment = request.index_envirnment;
    selection->free_mode = request.free_mode;
    selection->free_mode_index = request.free_mode_index;
    // The selection, level and session status are set before LoadNow, so the gameplay scene finds
    // them while it loads.
    ModeSelection::instance = selection;
    GameManager::Instance().CurrentLevel = request.level;
    GameManager::Instance().SessionStatus = 1;
    World::Get().LoadNow(Scenes::kGameplay);
}

std::optional<std::string> MissingLevel(const PlayRequest& request,
                                        const std::vector<std::string>& words) {
    // Free mode names no level, and the message below needs the first two words.
    if (request.free_mode || words.size() < 2) return std::nullopt;
    const size_t levels = LevelContent::Load(AssetPath("levels.json"))
                              .Set(request.mode_index, request.index_envirnment)
                              .size();
    // Levels count from 1, so with 20 levels, 20 passes and 21 gets the message.
    if (static_cast<size_t>(request.level) <= levels) return std::nullopt;
    return words[0] + " " + words[1] + " has " + std::to_string(levels) +
           (levels == 1 ? " level" : " levels") + ", so there is no level " +
           std::to_string(request.level);
}
