/*
 * Opens append streams and creates folder chains through POSIX calls, because the permission bits
 * are given at creation and no moment exists when a new entry is more widely readable.
 */
#include "platform/core/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

std::FILE* OpenPrivateAppend(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "a");
    if (!stream) {
        // close may overwrite errno, and the caller needs the reason fdopen failed.
        const int saved = errno;
        ::close(fd);
        errno = saved;
    }
    return stream;
}

bool CreatePrivateFolders(const std::filesystem::path& folder, std::error_code& error) {
    error.clear();
    if (folder.empty()) return true;
    // The missing folders, deepest first, up to the first one that exists.
    std::vector<std::filesystem::path> missing;
    // With only a present, a/b/c collects a/b/c and then a/b; the loop at the end runs backwards
    // so that each parent exists before its child.
    for (auto p = folder; !p.empty(); p = p.parent_path()) {
        struct stat info {};
        if (::stat(p.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                error = std::make_error_code(std::errc::not_a_directory);
                return false;
            }
            break;
        }
        if (errno != ENOENT) {
            error = std::error_code(errno, std::generic_category());
            return false;
        }
        missing.push_back(p);
        // The root is its own parent, so without this the walk would never end.
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // Another process may make the same folder at the same moment.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            error = std::error_code(errno, std::generic_category());
            return false;
        }
    }
    return true;
}
