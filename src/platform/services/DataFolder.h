#pragma once
#include <filesystem>

// Where the game keeps its files (store, debug log, analytics, settings):
// $XDG_DATA_HOME/hunt, ~/.local/share/hunt, or what --data-dir says.
class DataFolder {
  public:
    static std::filesystem::path Default();
    static const std::filesystem::path& Get();  // Default() until Set
    static void Set(std::filesystem::path dir);
};
