/*
 * Reports the machine's memory in MiB and a readable model name, taken from sysconf, the DMI files
 * under /sys and uname.
 */
#include "platform/services/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

namespace {
std::string ReadLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    // A file that cannot be opened leaves the line empty, which deviceModel takes as no answer.
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}
}  // namespace

int SystemInfo::systemMemorySize() {
    if (memoryOverrideMb_ > 0) return memoryOverrideMb_;
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it cannot tell; the result is then 0.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, so the byte count fits: 4194304 pages of 4096 bytes give 16384.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

const std::string& SystemInfo::deviceModel() {
    // The machine does not change while the game runs.
    static const std::string model = [] {
        std::string vendor = ReadLine("/sys/devices/virtual/dmi/id/sys_vendor");
        std::string product = ReadLine("/sys/devices/virtual/dmi/id/product_name");
        std::string both = vendor.empty()    ? product
                           : product.empty() ? vendor
                                             : vendor + " " + product;
        if (!both.empty()) return both;
        // With neither DMI name available, the hardware name from uname, such as x86_64, stands
        // in.
        utsname u{};
        if (uname(&u) == 0 && u.machine[0]) return std::string(u.machine);
        return std::string("Unknown");
    }();
    return model;
}
