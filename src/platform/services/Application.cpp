#include "platform/services/Application.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/core/PrintableText.h"

extern char** environ;

namespace {
using namespace std::chrono_literals;

constexpr size_t kMaxUrlLength = 8192;
// Not allowed unescaped in a URL (RFC 3986), and odd enough to refuse outright.
constexpr std::string_view kExcluded = "\"<>\\^`{|}";

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAlnum(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool ValidHost(std::string_view hostPort) {
    std::string_view host, port;
    if (!hostPort.empty() && hostPort.front() == '[') {  // [IPv6]:port
        auto close = hostPort.find(']');
        if (close == std::string_view::npos) return false;
        host = hostPort.substr(1, close - 1);
        std::string_view after = hostPort.substr(close + 1);
        if (!after.empty() && after.front() != ':') return false;
        port = after.empty() ? after : after.substr(1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
            }))
            return false;
    } else {
        auto colon = hostPort.find(':');
        host = hostPort.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view() : hostPort.substr(colon + 1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
                return IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
            }))
            return false;
    }
    return std::all_of(port.begin(), port.end(), IsDigit);
}

// The URL as one printable line, for the warning.
std::string Printable(std::string_view url) {
    return EscapedPiece(url, 200);
}

// Starts xdg-open and reaps it (and any later ones) from a helper thread, so
// the game never waits for the browser and leaves no zombie behind.
class BrowserLauncher {
  public:
    static inline bool made = false;
    static BrowserLauncher& Get() {
        static BrowserLauncher launcher;
        return launcher;
    }

    bool Launch(const std::string& url);
    // Ends the helper thread after giving children up to `grace` to finish. Those
    // still running stay listed and are reaped after the next launch (or by init
    // once the game has exited).
    void Finish(std::chrono::milliseconds grace);

    ~BrowserLauncher() { Finish(0ms); }

  private:
    BrowserLauncher() {
        // The helper thread may warn while statics are destroyed at exit: make the
        // log's state older than this, so that it is destroyed after it.
        (void)Debug::Warnings();
        made = true;
    }
    void ReapLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<pid_t> children_;
    std::thread reaper_;
    bool running_ = false;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point deadline_;
};

bool BrowserLauncher::Launch(const std::string& url) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The browser's chatter stays out of the game's output; our open files stay ours.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
#endif

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;  // Ctrl+C in the game's terminal leaves the browser alone
#endif
    posix_spawnattr_setflags(&attr, flags);

    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &files, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        Debug::Warn("OpenURL: could not start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }

    std::lock_guard lock(mutex_);
    children_.push_back(pid);
    if (!running_) {
        if (reaper_.joinable()) reaper_.join();  // it has let go of the lock for good
        running_ = true;
        reaper_ = std::thread([this] { ReapLoop(); });
    }
    return true;
}

void BrowserLauncher::ReapLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        std::erase_if(children_, [](pid_t pid) {
            int status = 0;
            pid_t r;
            do r = waitpid(pid, &status, WNOHANG);
            while (r < 0 && errno == EINTR);
            if (r == 0) return false;  // still running
            if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
                Debug::Warn("OpenURL: xdg-open exited with status " +
                            std::to_string(WEXITSTATUS(status)));
            return true;  // reaped, or not ours to wait for any more
        });
        if (children_.empty()) break;
        if (stopping_ && std::chrono::steady_clock::now() >= deadline_) break;
        wake_.wait_for(lock, 20ms);
    }
    running_ = false;
}

void BrowserLauncher::Finish(std::chrono::milliseconds grace) {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    deadline_ = std::chrono::steady_clock::now() + grace;
    wake_.notify_all();
    std::thread reaper = std::move(reaper_);
    lock.unlock();
    if (reaper.joinable()) reaper.join();
    lock.lock();
    stopping_ = false;
}

bool UsableAddress(const sockaddr* addr) {
    if (addr->sa_family == AF_INET) {
        sockaddr_in in;
        std::memcpy(&in, addr, sizeof in);
        uint32_t a = ntohl(in.sin_addr.s_addr);
        bool linkLocal = (a >> 16) == 0xa9fe;  // 169.254/16: no DHCP answer
        return a != 0 && (a >> 24) != 127 && !linkLocal;
    }
    if (addr->sa_family == AF_INET6) {
        sockaddr_in6 in6;
        std::memcpy(&in6, addr, sizeof in6);
        const auto& a = in6.sin6_addr;
        // Every interface that is up has a link-local address; it reaches nothing.
        return !IN6_IS_ADDR_LINKLOCAL(&a) && !IN6_IS_ADDR_LOOPBACK(&a) &&
               !IN6_IS_ADDR_UNSPECIFIED(&a);
    }
    return false;
}

bool IsCarrierInterface(std::string_view name) {
    for (std::string_view prefix : {"wwan", "wwp", "rmnet", "ppp"})
        if (name.starts_with(prefix)) return true;
    return false;
}
}  // namespace

bool Application::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    for (unsigned char c : url)
        // Controls, spaces and anything beyond ASCII (which must be percent-encoded).
        if (c <= 0x20 || c >= 0x7f || kExcluded.find(static_cast<char>(c)) != kExcluded.npos)
            return false;
    auto sep = url.find("://");
    if (sep == std::string_view::npos) return false;
    std::string_view scheme = url.substr(0, sep);
    if (!EqualsNoCase(scheme, "http") && !EqualsNoCase(scheme, "https")) return false;
    std::string_view rest = url.substr(sep + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    auto at = authority.rfind('@');
    return ValidHost(at == std::string_view::npos ? authority : authority.substr(at + 1));
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Debug::Warn("OpenURL: refused \"" + Printable(url) + "\": only http and https links open");
        return false;
    }
    openedUrls_.emplace_back(url);
    if (!launchBrowser) return true;
    return BrowserLauncher::Get().Launch(openedUrls_.back());
}

NetworkReachability Application::internetReachability() {
    if (offline_) return NetworkReachability::NotReachable;
    if (reachabilityOverride) return *reachabilityOverride;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool lan = false, carrier = false;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || !i->ifa_name) continue;
        unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (!UsableAddress(i->ifa_addr)) continue;
        (IsCarrierInterface(i->ifa_name) ? carrier : lan) = true;
    }
    freeifaddrs(list);
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork
                   : NetworkReachability::NotReachable;
}

void Application::ResetState() {
    // Tests may have started a (stand-in) browser: let it finish and reap it.
    if (BrowserLauncher::made) BrowserLauncher::Get().Finish(2000ms);
    targetFrameRate = -1;
    runInBackground = false;
    launchBrowser = false;
    headless = false;
    platformName = "Linux";
    reachabilityOverride.reset();
    quitRequested_ = false;
    offline_ = false;
    openedUrls_.clear();
}
