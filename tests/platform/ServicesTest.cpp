/*
 * Checks what the platform services promise the game: opening links, random numbers, reachability
 * and memory overrides, and a full return to the start on World::Reset. The services keep their
 * state in statics, so a test sets a value directly and reads the effect back, for links through
 * Application::OpenedUrls and Debug::Warnings. With launchBrowser off the link tests look only at
 * what was recorded; with it on, a shell script takes the place of xdg-open. That script runs as a
 * separate process, so its results are polled for and not expected at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/services/Application.h"
#include "platform/services/Screen.h"
#include "platform/services/SystemInfo.h"
#include "support/WorldFixture.h"

namespace {

class ServicesTest : public WorldFixture {
  protected:
    void TearDown() override {
        // PATH belongs to the whole process, so a test that changed it has to put it back or later
        // tests would search this one's directory. An empty savedPath_ means FakeBrowser was not
        // used.
        if (!savedPath_.empty()) setenv("PATH", savedPath_.c_str(), 1);
        WorldFixture::TearDown();
    }

    // Puts a stand-in xdg-open first on PATH; it writes its arguments next to itself.
    std::filesystem::path FakeBrowser(const std::string& body) {
        auto script = dataDir / "xdg-open";
        // The temporary stream closes at the end of this statement. That matters because Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        // getenv gives null for an unset PATH, which a std::string must not be built from. Call
        // FakeBrowser once per test at most: a second call would save the changed PATH as the one
        // to restore.
        savedPath_ = path ? path : "/usr/bin:/bin";
        // The old PATH stays behind dataDir because a script body may need ordinary tools such as
        // mv.
        setenv("PATH", (dataDir.string() + ":" + savedPath_).c_str(), 1);
        return dataDir / "xdg-open.out";
    }

    // Polls every 10 ms, up to 500 times, so it gives up after about five seconds. The last call
    // catches a result that came during the final sleep; it also means done runs again after
    // succeeding, so it must be repeatable.
    template <class F>
    static bool WaitFor(F done) {
        for (int i = 0; i < 500 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }

    std::string savedPath_;
};

TEST_F(ServicesTest, OpenURLAcceptsOnlyWebLinksWithAHost) {
    // The scheme may be in either case, and the host may carry a user, a port or IPv6 brackets.
    // Shell syntax such as $(id) is plain text in a query and does not disqualify a link.
    const char* accepted[] = {
        "http://example.com",
        "HTTPS://Example.com/store?item=rifle#top",
        "https://user@example.com:8080/",
        "http://[::1]:80/",
        "https://example.com/?a=1&b=$(id);x",
    };
    // A user or port without a host is not enough, nor is an unclosed bracket or a port with
    // letters in it. Spaces, control characters, backslashes, backticks and raw non-ASCII bytes
    // are refused wherever these links have them.
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "https://",
        "https:///path",
        "https://:443/",
        "https://@/",
        "https://exa mple.com",
        "https://example.com/a\nb",
        "https://example.com/\t",
        "ftp://x",
        "",
        "example.com",
        "http:/example.com",
        "https://[::1/",
        "https://host:80x/",
        "https://bad\\host/",
        "https://caf\xc3\xa9.com/",
        "https://x/`id`",
    };
    for (const char* url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
    // Has to come before the refused links, which add warnings of their own.
    EXPECT_TRUE(Debug::Warnings().empty());

    for (const char* url : refused) {
        size_t before = Debug::Warnings().size();
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        auto warnings = Debug::Warnings();
        // Fatal on purpose: back() below is undefined on an empty vector.
        ASSERT_EQ(warnings.size(), before + 1) << url;
        EXPECT_NE(warnings.back().find("OpenURL"), std::string::npos);
        EXPECT_EQ(warnings.back().find('\n'), std::string::npos) << "one line: " << url;
    }
    EXPECT_EQ(Application::OpenedUrls(),
              std::vector<std::string>(std::begin(accepted), std::end(accepted)));
}

TEST_F(ServicesTest, RefusalNamesTheLink) {
    Application::OpenURL("file:///etc/passwd");
    Application::OpenURL("https://x/\r\nSet-Cookie");
    auto warnings = Debug::Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("file:///etc/passwd"), std::string::npos);
    // The doubled backslashes search for the visible characters \r\n, so the link's control
    // characters must appear escaped in the warning.
    EXPECT_NE(warnings[1].find("https://x/\\r\\nSet-Cookie"), std::string::npos);
}

TEST_F(ServicesTest, BrowserGetsTheLinkAsOneArgumentWithoutAShell) {
    // The script writes its process id, argument count and first argument, one per line. It fills
    // a .tmp file and then renames it, so once the .out file exists it is complete and the wait
    // below cannot read half of it.
    auto out =
        FakeBrowser("printf '%s\\n' $$ \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"");
    Application::launchBrowser = true;
    // Through a shell this would run touch and split the link into words.
    const std::string url =
        "https://example.com/?q=1;touch$IFS" + (dataDir / "pwned").string() + ";x='y'&z";
    ASSERT_TRUE(Application::OpenURL(url));

    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(out); }));
    std::ifstream in(out);
    std::string pid, count, argument;
    std::getline(in, pid);
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "pwned"));

    World::Reset();  // gives the stand-in time to finish, and reaps it
    errno = 0;
    // waitpid returns 0 for a child still running and the pid for an unreaped one. Only -1 with
    // ECHILD shows that the child has already been collected; errno is cleared first so the code
    // comes from this call.
    EXPECT_EQ(waitpid(std::stoi(pid), nullptr, WNOHANG), -1) << "left a zombie";
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ServicesTest, BrowserTroubleIsReported) {
    FakeBrowser("exit 3");
    Application::launchBrowser = true;
    // Starting the script succeeds, so the call returns true. Its exit status is known only later,
    // which is why the warning is polled for.
    EXPECT_TRUE(Application::OpenURL("https://example.com/"));
    EXPECT_TRUE(WaitFor([] {
        for (auto& w : Debug::Warnings())
            if (w.find("status 3") != std::string::npos) return true;
        return false;
    }));

    // With no xdg-open to be found the start itself fails, so both the result and the warning are
    // checked at once. savedPath_ still holds the original PATH for TearDown.
    setenv("PATH", (dataDir / "nothing-here").c_str(), 1);
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    EXPECT_NE(Debug::Warnings().back().find("could not start xdg-open"), std::string::npos);
}

TEST_F(ServicesTest, RandomReplaysFromASeed) {
    // Mixes all three kinds of draw, 150 numbers in a fixed order, so a replay has to match across
    // them. Integers below 1000 convert to float exactly.
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(static_cast<float>(Random::Range(0, 1000)));
            v.push_back(Random::Range(-1.0f, 1.0f));
            v.push_back(Random::value());
        }
        return v;
    };
    auto fresh = draw();  // before any seed: the fixed default
    Random::InitState(0);
    EXPECT_EQ(draw(), fresh);
    Random::InitState(42);
    auto a = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), a);
    EXPECT_NE(a, fresh);
}

TEST_F(ServicesTest, RandomRangesStayInBounds) {
    // The integer maximum is excluded: 0..3 yields 0 to 2. Equal or reversed limits yield the
    // minimum, so 9..2 is always 9. The last case has a span too wide for an int.
    struct IntCase {
        int min, max;
        int lo, hi;  // inclusive bounds of every result
    } ints[] = {
        {0, 3, 0, 2}, {-5, 5, -5, 4}, {7, 8, 7, 7},
        {5, 5, 5, 5}, {9, 2, 9, 9},   {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
    };
    for (auto& c : ints) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.lo) << c.min << ".." << c.max;
            ASSERT_LE(v, c.hi) << c.min << ".." << c.max;
            seen.insert(v);
        }
        // Widened to long because the full-range case would overflow an int here. For -5..5 the
        // difference is 9, so ten distinct values must turn up, which 2000 draws make all but
        // certain.
        if (c.hi - static_cast<long>(c.lo) < 20) {  // small ranges reach both ends
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1)) << c.min << ".." << c.max;
        }
    }

    // Float limits may both be returned and may come in either order. The span of the last case,
    // 6e38, is beyond the largest float, so computing max - min in float would give infinity.
    struct FloatCase {
        float a, b;
    } floats[] = {{0, 1}, {-2.5f, 2.5f}, {1, 1}, {5, -5}, {-3e38f, 3e38f}};
    for (auto& c : floats)
        for (int i = 0; i < 2000; ++i) {
            float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, std::min(c.a, c.b)) << c.a << ".." << c.b;
            ASSERT_LE(v, std::max(c.a, c.b)) << c.a << ".." << c.b;
        }
    for (int i = 0; i < 2000; ++i) {
        float v = Random::value();
        ASSERT_TRUE(v >= 0 && v <= 1) << v;
    }
}

TEST_F(ServicesTest, OfflineAndMemoryOverrides) {
    // The real answer depends on the machine, so it is read first and compared with later.
    auto real = Application::internetReachability();
    Application::SetOffline(true);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::SetOffline(false);
    EXPECT_EQ(Application::internetReachability(), real);

    int memory = SystemInfo::systemMemorySize();
    EXPECT_GT(memory, 0);
    SystemInfo::SetSystemMemorySize(512);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 512);
    // Zero removes the override, and the size measured before it must come back.
    SystemInfo::SetSystemMemorySize(0);
    EXPECT_EQ(SystemInfo::systemMemorySize(), memory);
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
}

TEST_F(ServicesTest, ResetReturnsEveryServiceToItsStart) {
    auto reachability = Application::internetReachability();
    Application::Quit();
    Application::SetOffline(true);
    Application::OpenURL("https://example.com");
    Application::targetFrameRate = 30;
    Application::launchBrowser = true;
    Application::platformName = "Android";
    SystemInfo::SetSystemMemorySize(256);
    Screen::width = 800;
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    Cursor::lockState = CursorLockMode::Locked;
    Cursor::visible = false;
    QualitySettings::vSyncCount = 0;
    AudioListener::pause = true;
    AudioListener::SetVolume(0.1f);
    auto* source = GameObject::Create("Horn")->AddComponent<AudioSource>();
    source->PlayOneShot("call");
    Random::Range(0, 10);
    // Seed 0 gives the same sequence as a fresh start, so this is the draw expected after the
    // reset.
    float firstDraw = [] {
        Random::InitState(0);
        return Random::value();
    }();
    // Moves the generator past that first draw, so the last check cannot pass unless Reset seeds
    // it again.
    Random::value();

    World::Reset();
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::internetReachability(), reachability);
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::targetFrameRate, -1);
    EXPECT_FALSE(Application::launchBrowser);
    EXPECT_EQ(Application::platform(), "Linux");
    EXPECT_NE(SystemInfo::systemMemorySize(), 256);
    EXPECT_EQ(Screen::width, 1280);
    EXPECT_EQ(Screen::height, 720);
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::SystemSetting);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible);
    EXPECT_EQ(QualitySettings::vSyncCount, 1);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_TRUE(AudioLog::Entries().empty());
    EXPECT_EQ(Random::value(), firstDraw);
}

}  // namespace
