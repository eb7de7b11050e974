/*
 * Chooses the folder for the program's files on first use and remembers it until another is set or
 * the static state is reset.
 */
#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <optional>

#include "platform/core/StaticState.h"

namespace {
std::optional<std::filesystem::path> current;
StaticReset reset{[] { current.reset(); }};
}  // namespace

std::filesystem::path DataFolder::Default() {
    // An empty variable counts as unset; otherwise the result would be relative to the working
    // directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hunt";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "hunt";
    return std::filesystem::current_path() / "hunt-data";
}

const std::filesystem::path& DataFolder::Get() {
    if (!current) current = Default();
    return *current;
}

void DataFolder::Set(std::filesystem::path dir) {
    current = std::move(dir);
}
