// Headless scripts from arbitrary bytes: refused at one line with one message,
// or read whole with every command's arguments where its verb needs them.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "runner/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<ScriptCommand> commands;
    const auto error = ParseScript(in, commands);
    int last = 0;
    for (const ScriptCommand& c : commands) {
        if (c.line <= last) fuzz::Fault("commands out of line order");
        last = c.line;
        if (c.verb.empty()) fuzz::Fault("a command without a verb");
        if (c.number != c.number || c.seconds != c.seconds) fuzz::Fault("a NaN argument");
    }
    if (error) {
        if (error->line < 1 || error->line <= last) fuzz::Fault("error line", error->Text());
        fuzz::CheckMessage(error->Text());
    }
    return 0;
}
