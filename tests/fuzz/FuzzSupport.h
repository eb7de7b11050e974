#pragma once
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// What the fuzz targets share: a scratch folder of their own and the checks
// on the one line a parser answers a bad input with.
namespace fuzz {

// One folder per process (workers run side by side), in memory when the
// machine has /dev/shm: the store syncs, and a sync there costs nothing.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "hunt-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("hunt-fuzz: mkdtemp");
            std::abort();
        }
        const std::filesystem::path made = pattern;
        // Gone with the process, however it ends but a kill.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return made;
    }();
    return dir;
}

// The scratch folder, emptied of what the last input left.
inline const std::filesystem::path& FreshScratch() {
    const auto& dir = Scratch();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        std::filesystem::remove_all(entry.path(), error);
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::perror("hunt-fuzz: cannot write the input");
        std::abort();
    }
}

// A fault the sanitizers cannot see: a wrong answer. Aborts, so that libFuzzer
// keeps the input.
// Said through the sanitizers' report, which goes where libFuzzer's own output
// goes when it closes the target's standard error (-close_fd_mask).
[[noreturn]] inline void Fault(std::string_view what, std::string_view detail = {}) {
    const std::string line = "hunt-fuzz: " + std::string(what) + ": " + std::string(detail);
    __sanitizer_report_error_summary(line.c_str());
    std::abort();
}

// A parser's message about a bad input: one line, something in it, and nothing
// that moves a terminal's cursor or changes its colours.
inline void CheckMessage(std::string_view message) {
    if (message.empty()) Fault("empty message");
    for (unsigned char c : message)
        if (c < 0x20 || c == 0x7f) Fault("message with a control byte", message);
}

}  // namespace fuzz
