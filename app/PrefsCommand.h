#pragma once
#include <filesystem>
#include <ostream>
#include <string>

// `hunt prefs ...`: reads and writes the progress store of a data folder.
struct PrefsArgs {
    enum class Action { List, Get, Set, Reset } action = Action::List;
    std::string key;
    std::string value;
    bool asFloat = false;
    bool asString = false;
};

// 0 done; 1 `get` of an absent key or a store that cannot be opened; 2 a bad value.
int RunPrefs(const std::filesystem::path& dataDir, const PrefsArgs& args, std::ostream& out,
             std::ostream& err);
