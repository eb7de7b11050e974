#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

// The game reads its ad network from --ads FILE, else from ads.json in the data
// folder; a file it cannot use stops start-up with one line naming the entry.
TEST(AdsOption, ABadNetworkFileStopsStartUpWithOneLine) {
    auto dir = MakeTempDir("hunt-ads-option");
    std::ofstream(dir / "ads.json") << R"({"units": {"x": {"latency": "slow"}}})";
    std::ofstream(dir / "good.json") << R"({"default": {"latency": 0.1}})";
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{},
         1,
         "hunt: " + (dir / "ads.json").string() +
             ": units.x.latency must be a number of seconds from 0 to 86400\n"},
        {{"--ads", (dir / "good.json").string()}, 0, ""},
        {{"--ads", (dir / "none.json").string()},
         1,
         "hunt: " + (dir / "none.json").string() + " does not exist\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", dir.string(), "--seconds",
                                         "0.1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunHuntBinary(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.err, c.err);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
