#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AdsReport.h"
#include "ads/AdmobAdsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdFullScreen.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/SystemInfo.h"
#include "support/AdsMachine.h"
#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

// One walk of every format, in the manager's own line formats: the interstitial
// fails at High and Medium and fills at Low; the video's lines name no tier
// after its requests; the rewarded video is shown at High and pays; the small
// smart banner writes its High request and fill without a suffix. The
// interstitial's Medium object was requested twice, so its handlers run twice
// for its one fill and one opening.
const char* const kWalk = R"(QV >> System Memory is greater than 1024, Showing Ads
QV >> Admob:Initialized
event Is:: Admob_Initialized
QV >> Admob:iad:LoadRequest_H_Ecpm
load interstial high---------------------------------
event Is:: Admob_iAd_Request_H_Ecpm
QV >> Admob:iad:NoInventory_H_Ecpm :: No fill.
QV >> Admob:iad:LoadRequest_M_Ecpm
QV >> Admob:iad:NoInventory_M_Ecpm :: Request Error: network timeout
QV >> Admob:iad:LoadRequest_L_Ecpm
QV >> Admob:iad:Loaded_L_Ecpm
QV >> Admob:iad:ShowCall_L_Ecmp
QV >> Admob:iad:WillDisplay
QV >> Admob:iad:Displayed_L_Ecpm
QV >> Admob:iad:Closed_L_Ecpm
QV >> Admob:iad:LoadRequest_H_Ecpm
QV >> Admob:iad:NoInventory_H_Ecpm :: No fill.
QV >> Admob:iad:LoadRequest_M_Ecpm
QV >> Admob:iad:Loaded_M_Ecpm
QV >> Admob:iad:Loaded_M_Ecpm
QV >> Admob:iad:ShowCall:Offline
QV >> Admob_iad_ShowCall_Offline
QV >> Admob:iad:WillDisplay_M_Ecpm
QV >> Admob:iad:Displayed_M_Ecpm
QV >> Admob:iad:Displayed_M_Ecpm
QV >> Admob:vad:LoadRequest_H_ECPM
QV >> Admob:vad:NoInventory :: No fill.
QV >> Admob:vad:LoadRequest_M_ECPM
QV >> Admob:vad:Loaded
QV >> Admob:vad:ShowCall_M_Ecpm
QV >> Admob:vad:WillDisplay_M_Ecpm
QV >> Admob:vad:Displayed
QV >> Admob:rad:LoadRequest_H_Ecpm
QV >> Admob:rad:Loaded_H_Ecpm
QV >> Admob:rad:ShowCall
QV >> Admob:rad:WillDisplay
QV >> Admob:rad:Displayed_H_Ecpm
QV >> give reward to user after watching rAd_H_Ecpm
Reward Successfully Given!
QV >> Admob:rad:Closed_H_Ecpm
QV >> Admob:rad:LoadRequest_H_Ecpm
QV >> Admob:rad:NoInventory_H_Ecpm :: No fill.
QV >>BindRewarded2
QV >> Admob:rad:LoadRequest_M_Ecpm
QV >> Admob:rad:NoInventory_M_Ecpm :: No fill.
QV >> Admob:rad:LoadRequest_L_Ecpm
QV >> Admob:rad:Loaded_L_Ecpm
QV >> Admob:rad:ShowCall_L_Ecpm
QV >> Admob:rad:WillDisplay_L_Ecpm
QV >> Admob:rad:Displayed_L_ecpm
QV >> Admob:rad:Closed_L_Ecpm
QV >> Admob:riad:LoadRequest
QV >> Admob:riad:Loaded
QV >> Admob:riad:ShowCall
QV >> Admob:riad:WillDisplay
QV >> Admob:riad:Displayed
QV >> Admob:riad:Closed
QV >> give reward to user after watching riAd
QV >> Admob:smallBanner:LoadRequest_H_Ecpm
QV >> Admob:smallBanner:NoInventory_H_Ecpm :: No fill.
QV >> Admob:smallBanner:LoadRequest_M_Ecpm
QV >> Admob:smallBanner:Loaded_M_Ecpm
QV >> Admob:smallBanner:Hide
QV >> Admob:smallBanner:ShowCall_M_Ecpm
QV >> Admob:smallBanner:WillDisplay_M_Ecpm
QV >> Admob:smallBanner:ShowCall_M_Ecpm
QV >> Admob:smallBanner:WillDisplay_M_Ecpm
QV >> Admob:smallBanner:Displayed_M_Ecpm
QV >> Admob:smallSmartBanner:LoadRequest
QV >> Admob:smallSmartBanner:Loaded
QV >> Admob:smallSmartBanner:ShowCall_H_Ecpm
QV >> Admob:smallSmartBanner:WillDisplay_H_Ecpm
QV >> Admob:smallSmartBanner:Clicked
QV >> Admob:mediumBanner:LoadRequest_H_Ecpm
QV >> Admob:mediumBanner:NoInventory_H_Ecpm :: No fill.
QV >> Admob:mediumBanner:LoadRequest_M_Ecpm
QV >> Admob:mediumBanner:NoInventory_M_Ecpm :: No fill.
QV >> Admob:mediumBanner:LoadRequest_L_Ecpm
QV >> Admob:mediumBanner:NoInventory_L_Ecpm :: Internal error
QV >> Admob:mediumBanner:ShowCall_L_Ecpm
QV >> Admob:mediumBanner:AdNotLoaded
QV >> Admob:mediumBanner:LoadRequest_L_Ecpm
QV >> Admob:mediumBanner:Loaded_L_Ecpm
)";

class AdsReportTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = MakeTempDir("hunt-ads-report"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    int Run(std::optional<std::filesystem::path> html = std::nullopt) {
        out.str("");
        err.str("");
        return RunAdsReport(dir, html, out, err);
    }
    static std::vector<std::string> LinesOf(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path dir;
    std::ostringstream out, err;
};

TEST_F(AdsReportTest, CountsEachStepAtItsTier) {
    AdsReport report;
    std::istringstream in(kWalk);
    report.ReadDebugLog(in);

    struct Row {
        const char* code;
        std::size_t tier;
        long requests, fills, failures, showCalls, shows, rewards;
    };
    const Row rows[] = {
        // The offline show call belongs to the Medium fill it shows.
        {"iad", 0, 2, 0, 2, 0, 0, 0},
        {"iad", 1, 2, 1, 1, 1, 1, 0},
        {"iad", 2, 1, 1, 0, 1, 1, 0},
        {"vad", 0, 1, 0, 1, 0, 0, 0},
        {"vad", 1, 1, 1, 0, 1, 1, 0},
        {"rad", 0, 2, 1, 1, 1, 1, 1},
        {"rad", 1, 1, 0, 1, 0, 0, 0},
        {"rad", 2, 1, 1, 0, 1, 1, 0},
        {"riad", 0, 1, 1, 0, 1, 1, 1},
        // A banner is shown when its view is made visible; its opening is a tap.
        {"smallBanner", 0, 1, 0, 1, 0, 0, 0},
        {"smallBanner", 1, 1, 1, 0, 2, 2, 0},
        {"smallSmartBanner", 0, 1, 1, 0, 1, 1, 0},
        {"smallAdaptiveBanner", 0, 0, 0, 0, 0, 0, 0},
        {"mediumBanner", 2, 2, 1, 1, 1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.code) + " tier " + std::to_string(row.tier));
        const auto& c = report.At(row.code, row.tier);
        EXPECT_EQ(c.requests, row.requests);
        EXPECT_EQ(c.fills, row.fills);
        EXPECT_EQ(c.failures, row.failures);
        EXPECT_EQ(c.showCalls, row.showCalls);
        EXPECT_EQ(c.shows, row.shows);
        EXPECT_EQ(c.rewards, row.rewards);
    }
    EXPECT_EQ(report.At("iad", 0).errors, (std::map<std::string, long>{{"No fill.", 2}}));
    EXPECT_EQ(report.At("iad", 1).errors,
              (std::map<std::string, long>{{"Request Error: network timeout", 1}}));
    EXPECT_EQ(report.debugLog().damaged, 0);
    EXPECT_EQ(report.designEventsSent(), 2);
}

TEST_F(AdsReportTest, PrintsRatesSharesAndFailuresByErrorText) {
    Write("debug.log", kWalk);
    Write("analytics.jsonl",
          R"({"service":"game","kind":"design","name":"Admob_Initialized"}
{"service":"app","kind":"named","name":"Admob_Initialized"}
{"service":"game","kind":"design","name":"OpenShop"}
)");
    ASSERT_EQ(Run(), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const auto lines = LinesOf(out.str());
    auto find = [&](const std::string& start) {
        for (const auto& line : lines)
            if (line.rfind(start, 0) == 0) return line;
        return std::string("(no line starting '" + start + "')");
    };
    // 1 of 2 requests filled; 1 of the format's 2 shows.
    EXPECT_EQ(find("iad                  M"),
              "iad                  M            2       1      50.0%         1           1"
              "       1   50.0%        0");
    EXPECT_EQ(find("iad                  H"),
              "iad                  H            2       0       0.0%         2           0"
              "       0    0.0%        0");
    EXPECT_EQ(find("smallAdaptiveBanner  L"),
              "smallAdaptiveBanner  L            0       0          -         0           0"
              "       0       -        0");
    EXPECT_EQ(find("riad                 -"),
              "riad                 -            1       1     100.0%         0           1"
              "       1  100.0%        1");
    EXPECT_EQ(find("  iad H"), "  iad H 2 'No fill.'");
    EXPECT_EQ(find("  mediumBanner L"), "  mediumBanner L 1 'Internal error'");
    EXPECT_EQ(find("debug log:"), "debug log: 83 lines, 76 from the ad manager");
    // Only the game service's Admob_ design event counts; the log sent two.
    EXPECT_EQ(find("analytics:"), "analytics: 1 ad design events received of 2 the game sent");
}

TEST_F(AdsReportTest, DamagedLinesAreSkippedWithOneMessagePerFile) {
    const std::string longLine(100 * 1024, 'x');
    Write("debug.log",
          "QV >> Admob:iad:LoadRequest_H_Ecpm\n"
          "QV >> Admob:iad:Loa\n"                // cut short
          "QV >> Admob:xad:Loaded_H_Ecpm\n"      // no such format
          "QV >> Admob:iad:Loaded_Q_Ecpm\n"      // no such tier
          "QV >> Admob:iad:Loaded_H_Ecpm\r\n" +  // a line break from elsewhere
              longLine +
              "\n" +                               // too long to be the game's
              "QV >> Admob:iad:ShowCall_H_Ecpm");  // the last line, unfinished
    Write("analytics.jsonl",
          "{\"service\":\"game\",\"kind\":\"design\",\"name\":\"Admob_x\"}\n"
          "{\"service\":\"game\",\"ki\n");
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(LinesOf(err.str()),
              (std::vector<std::string>{
                  "hunt: debug.log: skipped 4 damaged lines (the first is line 2)",
                  "hunt: analytics.jsonl: skipped 1 damaged line (the first is line 2)"}));
    const auto lines = LinesOf(out.str());
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines[1],
              "iad                  H            1       1     100.0%         0           1"
              "       0       -        0");
}

TEST_F(AdsReportTest, WithoutADebugLogThereIsNothingToReport) {
    Write("analytics.jsonl", "");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(out.str(), "");
    ASSERT_EQ(LinesOf(err.str()).size(), 1u);
    EXPECT_NE(err.str().find("no debug log at"), std::string::npos) << err.str();
}

TEST_F(AdsReportTest, ThePageHasAChartPerFormatAndFetchesNothing) {
    Write("debug.log", std::string(kWalk) +
                           "QV >> Admob:vad:LoadRequest_M_ECPM\n"
                           "QV >> Admob:vad:NoInventory :: <script>alert(1)</script> & more\n");
    const auto page = dir / "report.html";
    ASSERT_EQ(Run(page), 0) << err.str();
    std::ifstream in(page);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::size_t charts = 0;
    for (std::size_t at = html.find("<svg"); at != std::string::npos;
         at = html.find("<svg", at + 1))
        ++charts;
    EXPECT_EQ(charts, AdsReport::kFormats);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; more"), std::string::npos);
    EXPECT_NE(html.find("<h2>mediumBanner</h2>"), std::string::npos);

    // A page that cannot be written is one line and a failure.
    EXPECT_EQ(Run(dir / "no-such-folder" / "report.html"), 1);
    EXPECT_EQ(LinesOf(err.str()).size(), 1u);
}

TEST_F(AdsReportTest, TheCommandLineReachesTheReport) {
    Write("debug.log", kWalk);
    const auto page = (dir / "page.html").string();
    for (const auto& args :
         {std::vector<std::string>{"ads", "report", "--data-dir", dir.string(), "--html", page},
          std::vector<std::string>{"--data-dir", dir.string(), "ads", "report"}}) {
        const auto r = RunHuntBinary(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out.rfind("format ", 0), 0u) << r.out;
    }
    EXPECT_TRUE(std::filesystem::exists(page));
    EXPECT_EQ(RunHuntBinary({"ads"}).code, 2);  // the report is the one thing it does yet
}

// The ad manager itself on a simulated network whose interstitial tiers fill at
// known rates, written to the data folder's logs as the game writes them: the
// report's fill rates match the network's within the sampling error, every
// show is counted at the tier that filled, and the analytics log holds every
// design event the game sent. The High object, requested again round after
// round, logs each fill and opening once per request it has had: the report
// counts each once.
class AdsReportOfTheManager : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        AdsMachine::Enter();
        Debug::OpenFile(dataDir / "debug.log");
    }
    void TearDown() override {
        Debug::Reset();
        AdsMachine::Leave();
        WorldFixture::TearDown();
    }
};

TEST_F(AdsReportOfTheManager, FillRatesMatchTheNetworks) {
    constexpr double kHigh = 0.3, kMedium = 0.6;
    std::string problem;
    auto config = AdNetworkConfig::Parse(
        R"({"formats": {"interstitial": {
              "high": {"fill_rate": 0.3, "latency": 0.05, "errors": ["No fill."]},
              "medium": {"fill_rate": 0.6, "latency": 0.05, "errors": ["Network error"]},
              "low": {"fill_rate": 1.0, "latency": 0.05}}}})",
        "ads.json", problem);
    ASSERT_TRUE(config) << problem;
    MobileAds::Configure(*config);
    MobileAds::SetSeed(5);
    auto* manager = AdsMachine::AddManager();
    RunFor(1);

    constexpr int kRounds = 400;
    int shown = 0;
    for (int round = 0; round < kRounds; ++round) {
        manager->LoadInterstitial();
        RunFor(0.5);  // the walk down to Low takes three answers
        if (!manager->IsInterstitialAdReady()) continue;
        manager->ShowInterstitial();
        Step(2);
        if (AdFullScreen::CloseOnShow()) ++shown;
        Step(2);
    }
    Debug::Reset();  // flushes and closes debug.log

    std::ostringstream out, err;
    ASSERT_EQ(RunAdsReport(dataDir, std::nullopt, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    AdsReport report;
    std::ifstream log(dataDir / "debug.log");
    report.ReadDebugLog(log);
    const auto& high = report.At("iad", 0);
    const auto& medium = report.At("iad", 1);
    const auto& low = report.At("iad", 2);

    // Every round asks High; Medium only after High's failures, Low after Medium's.
    EXPECT_EQ(high.requests, kRounds);
    EXPECT_EQ(medium.requests, high.failures);
    EXPECT_EQ(low.requests, medium.failures);
    EXPECT_EQ(low.fills, low.requests);
    EXPECT_EQ(high.fills + medium.fills + low.fills, kRounds);
    auto within = [](const AdsReport::Counts& c, double rate) {
        const double sigma = std::sqrt(rate * (1 - rate) / static_cast<double>(c.requests));
        return std::abs(static_cast<double>(c.fills) / c.requests - rate) < 4 * sigma;
    };
    EXPECT_TRUE(within(high, kHigh)) << high.fills << " of " << high.requests;
    EXPECT_TRUE(within(medium, kMedium)) << medium.fills << " of " << medium.requests;
    EXPECT_EQ(high.errors, (std::map<std::string, long>{{"No fill.", high.failures}}));
    EXPECT_EQ(medium.errors, (std::map<std::string, long>{{"Network error", medium.failures}}));

    // Each filled round was shown once, at the tier that filled it.
    EXPECT_EQ(shown, kRounds);
    EXPECT_EQ(high.shows, high.fills);
    EXPECT_EQ(medium.shows, medium.fills);
    EXPECT_EQ(low.shows, low.fills);
    EXPECT_GT(report.designEventsSent(), 0);
    EXPECT_NE(out.str().find("analytics: " + std::to_string(report.designEventsSent()) +
                             " ad design events received, as many as the game sent"),
              std::string::npos)
        << out.str();
}

}  // namespace
