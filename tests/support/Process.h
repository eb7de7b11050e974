#pragma once
#include <string>
#include <vector>

struct ProcessResult {
    int code = -1;  // exit code, or 128 + signal
    std::string out;
    std::string err;
};

// Runs the hunt binary with these arguments (no shell) and waits for it.
ProcessResult RunHuntBinary(const std::vector<std::string>& args,
                            const std::string& stdinText = "");
