#pragma once
#include <string>

// The ad subsystem's "QV >> " lines go to the debug log through here.
struct Logging {
    static void Log(const std::string& message);
};
