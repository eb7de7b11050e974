/*
 * Runs an X server as a child process and points DISPLAY at it while it is in use. Start forks,
 * execs Xvfb and learns the display number through a pipe; pid_ and DISPLAY change only after that
 * number has arrived. Stop undoes both, and because pid_ is its guard, it does nothing after a
 * failed Start or a second Stop.
 */
#include "window/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kStartTimeoutMs = 10000;

}  // namespace

VirtualDisplay::~VirtualDisplay() {
    Stop();
}

bool VirtualDisplay::Start(std::string& error) {
    if (pid_ > 0) return true;
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("virtual display: no pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        error = std::string("virtual display: no fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        // The server's chatter would bury the test output.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when the exec fails; the parent looks for 127 to report Xvfb as not
        // installed.
        _exit(127);
    }
    // With the parent's copy of the write end closed, a server that dies gives end of file on the
    // read, instead of leaving poll to wait out its ten seconds.
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos) {
        if (poll(&p, 1, kStartTimeoutMs) <= 0) break;
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        error = WIFEXITED(status) && WEXITSTATUS(status) == 127
                    ? "virtual display: Xvfb is not installed"
                    : "virtual display: Xvfb did not start";
        return false;
    }
    pid_ = pid;
    name_ = ":" + number;
    // Copied into a string because the setenv below may invalidate the pointer. With no DISPLAY at
    // all hadDisplay_ stays false, and Stop unsets the variable.
    if (const char* old = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = old;
    }
    setenv("DISPLAY", name_.c_str(), 1);
    return true;
}

void VirtualDisplay::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (hadDisplay_)
        setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

VirtualDisplay* VirtualDisplay::Shared(std::string& error) {
    static std::unique_ptr<VirtualDisplay> shared;
    static std::string failure;
    // A failed first start is remembered in failure, so later calls return null with the same
    // reason instead of waiting again.
    if (!shared && failure.empty()) {
        auto display = std::make_unique<VirtualDisplay>();
        if (display->Start(failure)) shared = std::move(display);
    }
    error = failure;
    return shared.get();
}
