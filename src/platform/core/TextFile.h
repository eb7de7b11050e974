#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// Reads a whole file of text that a person wrote (a script, a content table).
// Refuses, without waiting, what is no such file: a folder, a device, a pipe, a
// socket, or a file larger than maxMiB. Returns null when text holds the file,
// else what is wrong as a phrase to follow the file's name ("is a folder, not a
// file", "is larger than 1 MiB").
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxMiB,
                                        std::string& text);

// Where a parser stopped in text, as "line L, column C" (counted from 1), for a
// message that must not quote the text itself.
std::string TextPosition(const std::string& text, std::size_t byte);
