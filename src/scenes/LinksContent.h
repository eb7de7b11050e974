#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "scenes/ContentError.h"

// The pages the menus open in the browser (assets/links.json), set by the
// game's owner: the game's store page, its privacy page, the gun shop's "more
// games" page and the exit dialog's promoted entries. Only http and https
// links with a host are accepted.
struct LinksContent {
    std::string store;
    std::string privacy;
    std::string more_games;
    struct Promotion {
        std::string image;  // the picture the exit dialog shows
        std::string url;
        std::string bundle_id;
    };
    std::vector<Promotion> promotions;

    // Reads and checks the file; throws ContentError.
    static LinksContent Load(const std::filesystem::path& file);
};
