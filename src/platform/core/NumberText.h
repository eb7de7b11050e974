#pragma once
#include <charconv>
#include <string>

// The shortest decimal text that reads back as the same float: 2.5, 100, 0.25.
inline std::string ShortestText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}
