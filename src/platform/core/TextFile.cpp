/*
 * Loads a size-limited text file into a caller's string, and turns a byte offset into a line and
 * column for messages. The file is opened first and judged through its descriptor, so the checks
 * and the reads concern the same file. A small holder closes the descriptor on every return path,
 * and errno is turned into a phrase before that happens.
 */
#include "platform/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string Failure(int error) {
    if (error == ENOENT || error == ENOTDIR) return "does not exist";
    return "cannot be read: " + std::generic_category().message(error);
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxMiB,
                                        std::string& text) {
    text.clear();
    if (file.empty()) return "does not exist";
    // Non-blocking, so that a pipe is refused below rather than waited on.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return Failure(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Failure(errno);
    if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(info.st_mode)) return "is not a regular file (a device, a pipe or a socket)";
    // The limit is inclusive: with maxMiB 1 it is 1048576 bytes, and a file of just that size
    // passes both checks.
    const std::size_t limit = maxMiB * 1024 * 1024;
    const std::string tooLarge = "is larger than " + std::to_string(maxMiB) + " MiB";
    if (static_cast<unsigned long long>(info.st_size) > limit) return tooLarge;
    // The size is read again as it comes: the file may grow meanwhile.
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failure(errno);
        if (n == 0) break;
        if (text.size() + static_cast<std::size_t>(n) > limit) {
            text.clear();
            return tooLarge;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

std::string TextPosition(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
