/*
 * Drives each screen that opens links with refused and accepted ones, and watches the outcome in
 * three places: the warnings Debug collects, the list of links Application has opened, and a file
 * of marks written by a script that takes the browser's place. SetUp prepares the script, PATH and
 * one function per screen in openers, and both tests loop over that list, so a screen added there
 * is covered by both. The script runs as a process of its own, so Started waits for its marks
 * instead of reading them once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/ExitDialog.h"
#include "frontend/LevelSelect.h"
#include "frontend/MainMenu.h"
#include "frontend/gun_new_selection.h"
#include "platform/core/GameObject.h"
#include "platform/services/Application.h"
#include "state/ModeSelection.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;

// Every place in the game that opens a link, with the browser really launched:
// a stand-in xdg-open first on PATH leaves a mark for each start.
class Links : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        const auto script = dataDir / "xdg-open";
        // $0 is the path the script was started by, so the marks land beside it, where marks
        // points. Appending keeps one line per start. The unnamed stream closes at the end of the
        // statement, so the script is complete before anything runs it.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.started\"\n";
        chmod(script.c_str(), 0755);
        marks = dataDir / "xdg-open.started";
        const char* path = std::getenv("PATH");
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        savedPath = path ? path : "/usr/bin:/bin";
        setenv("PATH", (dataDir.string() + ":" + savedPath).c_str(), 1);
        Application::launchBrowser = true;

        // Inactive, so that no screen starts up around the call.
        GameObject* screen = GameObject::Create("screens");
        // Set before the components are added, so that they join an object that is already
        // inactive.
        screen->SetActive(false);
        auto* shop = screen->AddComponent<gun_new_selection>();
        auto* menu = screen->AddComponent<MainMenu>();
        auto* levels = screen->AddComponent<LevelSelect>();
        auto* modes = screen->AddComponent<ModeSelection>();
        auto* exit = screen->AddComponent<ExitDialog>();
        openers = {
            {"gun shop", [shop](const std::string& url) { shop->open_link(url); }},
            {"main menu", [menu](const std::string& url) { menu->open_URL(url); }},
            {"level list", [levels](const std::string& url) { levels->open_link(url); }},
            {"mode screen", [modes](const std::string& url) { modes->open_link(url); }},
            {"exit dialog",
             [exit](const std::string& url) {
                 // The exit dialog takes its link from the advert picked by random and not from an
                 // argument, so a list of one with index 0 makes it open this link.
                 exit->adsArray = {ExitDialog::Ads{}};
                 exit->adsArray[0]._url = url;
                 exit->random = 0;
                 exit->OnAdsButtonClick();
             }},
        };
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        WorldFixture::TearDown();
    }

    // The links the stand-in browser was started with, once n have arrived
    // (or after a few seconds).
    std::vector<std::string> Started(std::size_t n) {
        std::vector<std::string> lines;
        // Up to 300 looks, 10 ms apart, about three seconds. A file that is not there yet simply
        // yields no lines. When time runs out the lines found so far are returned, and the
        // caller's comparison fails showing them.
        for (int i = 0; i < 300; ++i) {
            lines.clear();
            std::ifstream in(marks);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= n) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

    struct Opener {
        const char* where;
        std::function<void(const std::string&)> open;
    };
    std::vector<Opener> openers;
    fs::path marks;
    std::string savedPath;
};

TEST_F(Links, EveryOpenerRefusesWhatIsNotAWebLinkWithOneLineAndNoBrowser) {
    const std::vector<std::string> refused = {
        "file:///etc/passwd",
        "javascript:alert(document.cookie)",
        "store",
        "https://",
        "HTTP://",
        "https:// example.com/",
        "https://example.com/a b",
        "https://example.com/\nhttps://evil.example/",
        "https://example.com/\r\n",
        " https://example.com/",
        "data:text/html,<script>alert(1)</script>",
        "-https://example.com/",
        "--help",
        "https://example.com/" + std::string(9000, 'a'),
        std::string("https://exa\0mple.com/", 21),
    };
    for (const auto& opener : openers) {
        for (const auto& url : refused) {
            // Warnings pile up over the test, so the count before and after is compared: each
            // refusal adds exactly one. The check is an ASSERT because back() needs an entry to
            // return.
            const auto before = Debug::Warnings();
            opener.open(url);
            const auto after = Debug::Warnings();
            ASSERT_EQ(after.size(), before.size() + 1) << opener.where << ": " << url;
            const std::string& line = after.back();
            EXPECT_NE(line.find("OpenURL: refused"), std::string::npos) << line;
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "one line: " << line;
            EXPECT_LT(line.size(), 400u) << "an overlong link is cut short";
        }
    }
    EXPECT_TRUE(Application::OpenedUrls().empty());

    // A web link after them is opened: the stand-in browser does start, and
    // none of the refused links reached it before.
    openers[0].open("https://example.com/more");
    EXPECT_EQ(Started(1), std::vector<std::string>{"https://example.com/more"});
}

TEST_F(Links, WebLinksOpenInAnyCaseOfTheScheme) {
    const std::vector<std::string> accepted = {"https://x", "HTTP://EXAMPLE.COM/",
                                               "Https://example.com/?q=a%20b"};
    std::vector<std::string> expected;
    for (const auto& opener : openers)
        for (const auto& url : accepted) {
            opener.open(url);
            expected.push_back(url);
        }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Debug::Warnings().empty()) << Debug::Warnings().front();
    // Five screens with three links each: fifteen entries, in the order of the calls and spelled
    // as given. This comes before the sorting below, which loses that order.
    EXPECT_EQ(Application::OpenedUrls(), expected);
    auto started = Started(expected.size());
    // The browser processes run side by side and may leave their marks in any order, so both lists
    // are sorted; repeated links still have to match in number.
    std::sort(started.begin(), started.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(started, expected);
}

}  // namespace
