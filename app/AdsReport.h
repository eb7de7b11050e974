#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// What the ad manager's logs say about each format and price tier: how often
// it asked the network, how often the network filled, why it did not, and how
// often an ad reached the screen and paid a reward. Built from the debug log
// (every ad step is a "QV >> Admob:" line there); the analytics log is read to
// show whether the services received the design events the game sent.
class AdsReport {
  public:
    static constexpr std::size_t kFormats = 8;
    static constexpr std::size_t kTiers = 3;  // High, Medium, Low
    // The manager's log codes, in the report's order. The rewarded
    // interstitial has one unit: its figures are kept as its High tier.
    static constexpr std::array<std::string_view, kFormats> kCodes = {"iad",
                                                                      "vad",
                                                                      "rad",
                                                                      "riad",
                                                                      "smallBanner",
                                                                      "smallAdaptiveBanner",
                                                                      "smallSmartBanner",
                                                                      "mediumBanner"};

    struct Counts {
        long requests = 0;
        long fills = 0;
        long failures = 0;
        long showCalls = 0;  // the game asked to show (loaded or not)
        long shows = 0;      // on screen: opened, or for a banner made visible
        long rewards = 0;
        std::map<std::string, long> errors;  // failure text -> how many
    };

    // Lines read, lines skipped as damaged and the first of them (1-based).
    struct FileStats {
        bool present = false;
        long lines = 0;
        long damaged = 0;
        long firstDamaged = 0;
    };

    // Streams a debug log line by line; lines that are not the ad manager's
    // are passed over, an ad line that does not parse counts as damaged.
    void ReadDebugLog(std::istream& in);
    // Streams analytics JSON lines, counting the ad design events received.
    void ReadAnalytics(std::istream& in);

    const Counts& At(std::string_view code, std::size_t tier) const;
    static bool Tiered(std::size_t format) { return kCodes[format] != "riad"; }

    const FileStats& debugLog() const { return debug_; }
    const FileStats& analytics() const { return analytics_; }
    long designEventsSent() const { return designSent_; }          // "event Is:: Admob_"
    long designEventsReceived() const { return designReceived_; }  // game service

    void WriteText(std::ostream& out) const;
    void WriteHtml(std::ostream& out, std::string_view title) const;

  private:
    void DebugLine(std::string_view line);
    bool AdLine(std::string_view rest);
    bool RewardLine(std::string_view rest);
    void ResetRun();

    std::array<std::array<Counts, kTiers>, kFormats> counts_{};
    // Tiers of the last request and the last show call of each format: the
    // lines that carry no tier suffix belong to them.
    std::array<std::optional<std::size_t>, kFormats> requestTier_{};
    std::array<std::optional<std::size_t>, kFormats> showTier_{};
    // Requests not yet answered and full-screen ads about to open, per tier:
    // an object with its handlers attached twice writes its loaded and opening
    // lines twice for one ad, and the second counts for nothing.
    std::array<std::array<long, kTiers>, kFormats> openRequests_{};
    std::array<std::array<long, kTiers>, kFormats> openShows_{};
    FileStats debug_;
    FileStats analytics_;
    long adLines_ = 0;  // "QV >> Admob:" and reward lines, damaged ones too
    long designSent_ = 0;
    long designReceived_ = 0;
};

// `hunt ads report`: reads debug.log and analytics.jsonl in the data folder and
// prints the report; with html, also writes it there as a page. 0 done; 1 when
// there is no debug log to report on, or the page cannot be written.
int RunAdsReport(const std::filesystem::path& dataDir,
                 const std::optional<std::filesystem::path>& html, std::ostream& out,
                 std::ostream& err);
