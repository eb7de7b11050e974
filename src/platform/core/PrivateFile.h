#pragma once
#include <cstdio>
#include <filesystem>
#include <system_error>

// Files and folders in the data folder hold the player's progress and logs:
// they are made readable by their owner only, whatever the process umask.

// Opens a file for appending, creating it 0600 when it is missing (an existing
// file keeps its mode). Null with errno set when it cannot be opened.
std::FILE* OpenPrivateAppend(const std::filesystem::path& file);

// Creates the folder and any missing parents, each new one 0700. Folders that
// exist already are left as they are. False, with error set, when one cannot be
// made or something other than a folder is in the way.
bool CreatePrivateFolders(const std::filesystem::path& folder, std::error_code& error);
