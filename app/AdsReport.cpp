/*
 * Reads the ad manager's lines out of the game's debug log, and JSON events out of its analytics
 * log, and turns them into per-format, per-tier figures printed as a text table or an HTML page.
 * StreamLines cuts either stream into lines and hands each to a callback, whose false return marks
 * the line as damaged. For the debug log, AdLine and RewardLine parse a line and update the shared
 * counts; bare lines get their tier from the request or show call remembered before them, so lines
 * must arrive in log order. RunAdsReport does both readings first, then reports damage, then
 * writes the results.
 */
#include "AdsReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/PrintableText.h"

namespace {

// These prefixes are matched at the very start of a line and cut off before parsing. The reward
// prefix keeps its trailing space so that what remains begins directly with the ad's name.
constexpr std::string_view kAdPrefix = "QV >> Admob:";
constexpr std::string_view kRewardPrefix = "QV >> give reward to user after watching ";
constexpr std::string_view kSentPrefix = "event Is:: Admob_";
// The position here is the tier index used throughout the counts (H 0, M 1, L 2), and TierSuffix
// matches the letter after the underscore against these, so the order must stay as it is.
constexpr std::array<std::string_view, AdsReport::kTiers> kTierNames = {"H", "M", "L"};
// Longer lines are not the game's: skipped as damaged without being held whole.
constexpr std::size_t kMaxLine = 64 * 1024;

// The kinds of line that AdLine tells apart. Other still has to be recognised, because an unknown
// word makes the line damaged while a known but uncounted one does not.
enum class Step {
    LoadRequest,
    Loaded,
    NoInventory,
    ShowCall,
    WillDisplay,
    Displayed,
    Other,  // known steps the report does not count (Closed, Hide, ...)
};

// Longest words first where one begins another (LoadRequest, Loaded).
constexpr std::pair<std::string_view, Step> kSteps[] = {
    {"LoadRequest", Step::LoadRequest},
    {"NoInventory", Step::NoInventory},
    {"WillDisplay", Step::WillDisplay},
    {"AdNotLoaded", Step::Other},
    {"FailedToShow", Step::Other},
    {"Displayed", Step::Displayed},
    {"ShowCall", Step::ShowCall},
    {"Loaded", Step::Loaded},
    {"Closed", Step::Other},
    {"Clicked", Step::Other},
    {"Hide", Step::Other},
};

// Exact, case-sensitive match; the result indexes every per-format array, so an unknown code must
// be rejected before any of them is touched.
std::optional<std::size_t> FormatIndex(std::string_view code) {
    for (std::size_t i = 0; i < AdsReport::kFormats; ++i)
        if (AdsReport::kCodes[i] == code) return i;
    return std::nullopt;
}

// Folds ASCII letters only, so the result does not depend on the locale.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal, given only the start of b, would otherwise
    // read past its end.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// "_H_Ecpm" and the spellings the manager also writes ("_M_Ecmp", "_L_ecpm",
// "_H_ECPM"): the tier, or nothing when the text is no tier suffix.
std::optional<std::size_t> TierSuffix(std::string_view text) {
    // Seven characters are '_', the tier letter, '_' and a four-letter word. Testing the size
    // first also makes the fixed indexes below valid.
    if (text.size() != 7 || text[0] != '_' || text[2] != '_') return std::nullopt;
    const std::string_view word = text.substr(3);
    if (!EqualsNoCase(word, "ecpm") && !EqualsNoCase(word, "ecmp")) return std::nullopt;
    // The tier letter is compared with its case, unlike the word after it: "_M_ecpm" gives 1,
    // "_m_ecpm" gives nothing.
    for (std::size_t t = 0; t < AdsReport::kTiers; ++t)
        if (text[1] == kTierNames[t][0]) return t;
    return std::nullopt;
}

// Calls line(text) for every line of in, without its line break; line returns
// false for a damaged line. A line longer than kMaxLine is damaged and read
// past in pieces, never held whole.
template <class OnLine>
void StreamLines(std::istream& in, AdsReport::FileStats& stats, OnLine line) {
    std::string text;
    bool tooLong = false;
    // Ends the current line: counts it, passes it on and clears the state for the next. The count
    // goes up before the callback runs, so firstDamaged is 1-based and 0 can mean that no line was
    // damaged.
    auto finish = [&] {
        ++stats.lines;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // An overlong line never reaches the callback, since its text has already been dropped.
        const bool good = !tooLong && line(std::string_view(text));
        if (!good) {
            ++stats.damaged;
            if (stats.firstDamaged == 0) stats.firstDamaged = stats.lines;
        }
        text.clear();
        tooLong = false;
    };
    char buffer[16 * 1024];
    // The last read usually falls short and puts the stream in a failed state, yet still delivers
    // bytes; the gcount test lets that piece through. The read after it delivers nothing and ends
    // the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::string_view chunk(buffer, static_cast<std::size_t>(in.gcount()));
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = chunk.find('\n', start);
            const std::string_view piece =
                chunk.substr(start, end == std::string_view::npos ? chunk.npos : end - start);
            // A line may span several chunks, so pieces gather in text until a line break is
            // found. Once the limit is passed, further pieces are ignored but the search for the
            // line break goes on, so the next line starts in the right place.
            if (!tooLong) {
                if (text.size() + piece.size() > kMaxLine) {
                    tooLong = true;
                    text.clear();
                } else {
                    text.append(piece);
                }
            }
            // No line break left in this chunk: text keeps the unfinished line for the next read.
            if (end == std::string_view::npos) break;
            finish();
            start = end + 1;
        }
    }
    if (!text.empty() || tooLong) finish();  // a last line without its line break
}

std::string Percent(long part, long whole) {
    // A dash sets "nothing to divide by" apart from a true 0.0%. With 3 of 8 the result is
    // "37.5%".
    if (whole <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * static_cast<double>(part) / whole);
    return text;
}

std::string Html(std::string_view text) {
    std::string out;
    // EscapedText runs first and the markup characters are replaced in its output, so the entities
    // added here are not escaped again.
    for (char c : EscapedText(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Padded(std::string text, std::size_t width, bool right) {
    // A text wider than its column is kept whole, which pushes the rest of the row to the right
    // instead of losing characters.
    if (text.size() >= width) return text;
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

// The share of the format's shows that this tier had.
long FormatShows(const std::array<AdsReport::Counts, AdsReport::kTiers>& tiers) {
    // Adds up the shows of all tiers of one format, the whole against which each tier's share is
    // taken. Shows of 6, 2 and 0 give 8, so the shares come out as 75.0%, 25.0% and 0.0%.
    long shows = 0;
    for (const auto& c : tiers) shows += c.shows;
    return shows;
}

}  // namespace

void AdsReport::ReadDebugLog(std::istream& in) {
    debug_.present = true;
    // Pending requests and shows start empty for each log, while the counts are kept, so a second
    // log read into the same object adds to the first.
    ResetRun();
    StreamLines(in, debug_, [this](std::string_view line) {
        if (line.substr(0, kSentPrefix.size()) == kSentPrefix) {
            ++designSent_;
            return true;
        }
        if (line.substr(0, kAdPrefix.size()) == kAdPrefix) {
            // Counted before parsing, so that damaged ad lines are included in the total.
            ++adLines_;
            return AdLine(line.substr(kAdPrefix.size()));
        }
        if (line.substr(0, kRewardPrefix.size()) == kRewardPrefix) {
            ++adLines_;
            return RewardLine(line.substr(kRewardPrefix.size()));
        }
        return true;  // the rest of the game's log
    });
}

void AdsReport::ReadAnalytics(std::istream& in) {
    analytics_.present = true;
    StreamLines(in, analytics_, [this](std::string_view line) {
        if (line.empty()) return true;
        // The last argument turns exceptions off: text that is not JSON comes back as a discarded
        // value, and the line is reported as damaged instead of ending the read.
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.is_object()) return false;
        const auto name = event.find("name");
        // An event that is valid JSON but not an ad design event is passed over, not damaged. The
        // rfind from position 0 is a prefix test on the name.
        if (event.value("service", "") == "game" && event.value("kind", "") == "design" &&
            name != event.end() && name->is_string() &&
            name->get_ref<const std::string&>().rfind("Admob_", 0) == 0)
            ++designReceived_;
        return true;
    });
}

// Forgets what is pending but leaves the totals alone. Without this, a loaded line in a new run
// could be credited to a request that the previous run never saw answered.
void AdsReport::ResetRun() {
    requestTier_.fill(std::nullopt);
    showTier_.fill(std::nullopt);
    openRequests_ = {};
    openShows_ = {};
}

// Takes apart a line of the form code:Step, then an optional tier suffix, then an optional " :: "
// and error text. "iad:Loaded_M_Ecmp" gives format 0, step Loaded and tier 1. Every check that can
// return false comes before the first change to a count, so a damaged line leaves the format
// figures untouched.
bool AdsReport::AdLine(std::string_view rest) {
    if (rest == "Initialized") {  // a new run of the game: nothing is pending
        ResetRun();
        return true;
    }
    // Only the first colon separates the code; a later one, as in "iad:ShowCall:Offline", stays in
    // the body.
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return false;
    const auto format = FormatIndex(rest.substr(0, colon));
    if (!format) return false;
    std::string_view body = rest.substr(colon + 1);
    std::string_view error;
    bool hasError = false;
    // The error text is cut off before the step is matched, so that what follows the step's word
    // is only a suffix. Any further " :: " stays inside the error.
    if (const std::size_t at = body.find(" :: "); at != std::string_view::npos) {
        error = body.substr(at + 4);
        body = body.substr(0, at);
        hasError = true;
    }
    // The small smart banner's Medium and Low loaded lines end in ')'.
    if (!body.empty() && body.back() == ')') body.remove_suffix(1);

    std::optional<Step> step;
    std::string_view tail;
    // The first word that begins the body wins, and what is left over must be explained below:
    // "LoadedX" matches Loaded but leaves "X", which is no tier suffix, so the line is damaged.
    for (const auto& [word, kind] : kSteps) {
        if (body.substr(0, word.size()) == word) {
            step = kind;
            tail = body.substr(word.size());
            break;
        }
    }
    if (!step) return false;
    std::optional<std::size_t> tier;
    bool offline = false;
    if (*step == Step::ShowCall && tail == ":Offline") {
        offline = true;
    } else if (!tail.empty()) {
        tier = TierSuffix(tail);
        if (!tier) return false;
    }
    // Only a failure may carry error text; on any other step it marks the line as damaged.
    if (hasError && *step != Step::NoInventory) return false;

    const std::size_t f = *format;
    // Relies on the order of kCodes, where the four banner codes come last. Banners count a show
    // differently below, so a format inserted before them would need this number changed.
    const bool banner = f >= 4;
    auto& pendingRequest = requestTier_[f];
    auto& pendingShow = showTier_[f];
    // Lines without a suffix belong to the request or show call before them;
    // a request or show call without one is the High tier's (or the only unit).
    auto tierOf = [&](std::optional<std::size_t> fallback) -> std::size_t {
        // The format without tiers keeps its figures at index 0, even when a line names a tier.
        if (!Tiered(f)) return 0;
        // The line's own suffix wins, then the remembered tier, then High.
        return tier.value_or(fallback.value_or(0));
    };
    switch (*step) {
        case Step::LoadRequest: {
            const std::size_t t = tierOf(0);
            // Remembered for the answer. After "rad:LoadRequest_L_Ecpm", a bare "rad:NoInventory"
            // is counted as a failure of tier 2.
            pendingRequest = t;
            ++openRequests_[f][t];
            ++counts_[f][t].requests;
            break;
        }
        case Step::Loaded: {
            const std::size_t t = tierOf(pendingRequest);
            // An answer is counted only against an open request, which it uses up. One request
            // followed by two loaded lines gives one fill, and fills plus failures cannot exceed
            // requests for a tier.
            if (openRequests_[f][t] == 0) break;  // a repeat, or its request is not in this log
            --openRequests_[f][t];
            ++counts_[f][t].fills;
            break;
        }
        case Step::NoInventory: {
            const std::size_t t = tierOf(pendingRequest);
            if (openRequests_[f][t] == 0) break;
            --openRequests_[f][t];
            Counts& c = counts_[f][t];
            ++c.failures;
            // Raised together with failures, so a tier's error counts add up to its failures.
            ++c.errors[std::string(hasError ? error : std::string_view("(no error text)"))];
            break;
        }
        case Step::ShowCall: {
            // Offline, the interstitial names no tier: its ad is the last request's.
            const std::size_t t = tierOf(offline ? pendingRequest : std::optional<std::size_t>(0));
            pendingShow = t;
            // Counted whether or not an ad was loaded; shows are counted separately from the
            // display lines.
            ++counts_[f][t].showCalls;
            break;
        }
        case Step::WillDisplay: {
            // The show call decides the tier when there was one in this run; otherwise the last
            // request does.
            const std::size_t t = tierOf(pendingShow ? pendingShow : pendingRequest);
            // A banner is counted as shown here. A full-screen ad is only noted as about to open
            // and is counted when its Displayed line follows.
            if (banner)
                ++counts_[f][t].shows;
            else
                ++openShows_[f][t];
            break;
        }
        case Step::Displayed: {
            // A banner's opening is a tap on it; a full-screen ad's is the ad on screen.
            const std::size_t t = tierOf(pendingShow ? pendingShow : pendingRequest);
            // WillDisplay followed by two Displayed lines gives one show: the first uses up the
            // open entry and the second finds none.
            if (banner || openShows_[f][t] == 0) break;
            --openShows_[f][t];
            ++counts_[f][t].shows;
            break;
        }
        case Step::Other:
            break;
    }
    return true;
}

bool AdsReport::RewardLine(std::string_view rest) {
    if (rest == "riAd") {
        // The fixed indexes here and below are positions in kCodes: 3 is "riad" and 2 is "rad".
        // Changing that order would credit rewards to the wrong format.
        ++counts_[3][0].rewards;
        return true;
    }
    // Also turns away texts shorter than three characters, for which the substr(3) below would
    // throw. "rAd_M_Ecmp" goes on to count for tier 1.
    if (rest.substr(0, 3) != "rAd") return false;
    const auto tier = TierSuffix(rest.substr(3));
    if (!tier) return false;
    ++counts_[2][*tier].rewards;
    return true;
}

const AdsReport::Counts& AdsReport::At(std::string_view code, std::size_t tier) const {
    // One shared set of zeros for unknown codes or tiers, so the reference returned stays valid
    // and callers need no separate check for absence.
    static const Counts none;
    const auto format = FormatIndex(code);
    if (!format || tier >= kTiers) return none;
    return counts_[*format][tier];
}

void AdsReport::WriteText(std::ostream& out) const {
    const std::vector<std::pair<std::string, std::size_t>> columns = {
        {"format", 20},  {"tier", 4},        {"requests", 9}, {"fills", 7}, {"fill rate", 10},
        {"failures", 9}, {"show calls", 11}, {"shows", 7},    {"share", 7}, {"rewards", 8}};
    // Cells are matched to columns by position, so a row must not have more cells than there are
    // columns. The first two are aligned left and the figures right.
    auto row = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) line += ' ';
            line += Padded(cells[i], columns[i].second, i >= 2);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    };
    std::vector<std::string> header;
    for (const auto& [name, width] : columns) header.push_back(name);
    row(header);

    // Collected while the rows are printed and written afterwards, so that the error texts do not
    // break up the table.
    std::vector<std::string> failures;
    for (std::size_t f = 0; f < kFormats; ++f) {
        const long shows = FormatShows(counts_[f]);
        for (std::size_t t = 0; t < (Tiered(f) ? kTiers : 1); ++t) {
            const Counts& c = counts_[f][t];
            const std::string tier = Tiered(f) ? std::string(kTierNames[t]) : "-";
            row({std::string(kCodes[f]), tier, std::to_string(c.requests), std::to_string(c.fills),
                 Percent(c.fills, c.requests), std::to_string(c.failures),
                 std::to_string(c.showCalls), std::to_string(c.shows), Percent(c.shows, shows),
                 std::to_string(c.rewards)});
            for (const auto& [text, count] : c.errors)
                failures.push_back(std::string(kCodes[f]) + " " + tier + " " +
                                   std::to_string(count) + " '" + EscapedPiece(text, 200, '\'') +
                                   "'");
        }
    }
    if (!failures.empty()) {
        out << "failures by error text:\n";
        for (const auto& line : failures) out << "  " << line << '\n';
    }
    out << "debug log: " << debug_.lines << (debug_.lines == 1 ? " line, " : " lines, ") << adLines_
        << " from the ad manager\n";
    if (analytics_.present) {
        // Compares totals only; it does not match individual events between the two logs.
        if (designReceived_ == designSent_)
            out << "analytics: " << designReceived_
                << " ad design events received, as many as the game sent\n";
        else
            out << "analytics: " << designReceived_ << " ad design events received of "
                << designSent_ << " the game sent\n";
    } else {
        out << "analytics: no analytics.jsonl; " << designSent_ << " ad design events were sent\n";
    }
}

// Writes one self-contained page: the same table as WriteText, then an inline SVG chart and a
// failure list per format, and a legend at the end.
void AdsReport::WriteHtml(std::ostream& out, std::string_view title) const {
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        << "<title>Ad report</title>\n<style>\n"
        << "body{font-family:sans-serif;margin:2em;color:#222}\n"
        << "table{border-collapse:collapse;margin-bottom:2em}\n"
        << "th,td{border:1px solid #ccc;padding:4px 8px;text-align:right}\n"
        << "th:first-child,td:first-child,td:nth-child(2){text-align:left}\n"
        << "section{display:inline-block;margin:0 2em 2em 0;vertical-align:top}\n"
        << "</style></head><body>\n"
        << "<h1>Ad report</h1>\n<p>" << Html(title) << "</p>\n";

    out << "<table>\n<tr><th>format</th><th>tier</th><th>requests</th><th>fills</th>"
        << "<th>fill rate</th><th>failures</th><th>show calls</th><th>shows</th>"
        << "<th>share of shows</th><th>rewards</th></tr>\n";
    for (std::size_t f = 0; f < kFormats; ++f) {
        const long shows = FormatShows(counts_[f]);
        for (std::size_t t = 0; t < (Tiered(f) ? kTiers : 1); ++t) {
            const Counts& c = counts_[f][t];
            out << "<tr><td>" << kCodes[f] << "</td><td>" << (Tiered(f) ? kTierNames[t] : "-")
                << "</td><td>" << c.requests << "</td><td>" << c.fills << "</td><td>"
                << Percent(c.fills, c.requests) << "</td><td>" << c.failures << "</td><td>"
                << c.showCalls << "</td><td>" << c.shows << "</td><td>" << Percent(c.shows, shows)
                << "</td><td>" << c.rewards << "</td></tr>\n";
        }
    }
    out << "</table>\n";

    // One chart per format: per tier, bars for requests, fills, failures, shows
    // and rewards, scaled to the format's largest figure.
    const std::array<std::pair<std::string_view, std::string_view>, 5> series = {{
        {"requests", "#4c78a8"},
        {"fills", "#54a24b"},
        {"failures", "#e45756"},
        {"shows", "#f58518"},
        {"rewards", "#b279a2"},
    }};
    auto value = [](const Counts& c, std::size_t s) {
        // Must stay in the order of series, since the same index picks the figure here and the
        // label and colour there.
        const long values[] = {c.requests, c.fills, c.failures, c.shows, c.rewards};
        return values[s];
    };
    constexpr int kBar = 14, kGap = 18, kHeight = 160, kTop = 20, kLeft = 10;
    for (std::size_t f = 0; f < kFormats; ++f) {
        const std::size_t tiers = Tiered(f) ? kTiers : 1;
        // Starts at 1 so that a format with no figures does not divide by zero below; its bars get
        // height 0.
        long top = 1;
        for (std::size_t t = 0; t < tiers; ++t)
            for (std::size_t s = 0; s < series.size(); ++s)
                top = std::max(top, value(counts_[f][t], s));
        // Five bars of 14 and a gap of 18 make 88 per tier, so a chart with three tiers is 2 * 10
        // + 3 * 88 = 284 wide.
        const int groupWidth = static_cast<int>(series.size()) * kBar + kGap;
        const int width = kLeft * 2 + static_cast<int>(tiers) * groupWidth;
        const int height = kTop + kHeight + 40;
        out << "<section><h2>" << kCodes[f] << "</h2>\n<svg xmlns=\"http://www.w3.org/2000/svg\""
            << " width=\"" << width << "\" height=\"" << height << "\" role=\"img\">\n";
        for (std::size_t t = 0; t < tiers; ++t) {
            const int x0 = kLeft + static_cast<int>(t) * groupWidth;
            for (std::size_t s = 0; s < series.size(); ++s) {
                const long v = value(counts_[f][t], s);
                // With top 12, a value of 3 gives 3 / 12 * 160 = 40. SVG's y grows downwards, so
                // the bar starts at 20 + 160 - 40 = 140 to stand on the base line. The fraction is
                // cut off, so a very small figure can have height 0, but its number is still
                // written.
                const int h = static_cast<int>(static_cast<double>(v) / top * kHeight);
                const int x = x0 + static_cast<int>(s) * kBar;
                out << "<rect x=\"" << x << "\" y=\"" << kTop + kHeight - h << "\" width=\""
                    << kBar - 2 << "\" height=\"" << h << "\" fill=\"" << series[s].second
                    << "\"><title>" << series[s].first << ": " << v << "</title></rect>\n"
                    << "<text x=\"" << x + (kBar - 2) / 2 << "\" y=\"" << kTop + kHeight - h - 3
                    << "\" font-size=\"9\" text-anchor=\"middle\">" << v << "</text>\n";
            }
            // Centred under the bars alone, leaving out the gap after them: x0 + 35.
            out << "<text x=\"" << x0 + (groupWidth - kGap) / 2 << "\" y=\"" << kTop + kHeight + 16
                << "\" font-size=\"12\" text-anchor=\"middle\">"
                << (Tiered(f) ? std::string(kTierNames[t]) + " " +
                                    Percent(counts_[f][t].fills, counts_[f][t].requests)
                              : Percent(counts_[f][t].fills, counts_[f][t].requests))
                << "</text>\n";
        }
        out << "</svg>\n";
        // The failures of this format, by error text.
        bool any = false;
        for (std::size_t t = 0; t < tiers; ++t)
            for (const auto& [text, count] : counts_[f][t].errors) {
                // The list is opened at the first failure found, so a format without failures gets
                // no empty list.
                if (!any) out << "<ul>\n";
                any = true;
                out << "<li>" << (Tiered(f) ? kTierNames[t] : "-") << ": " << count << " &times; "
                    << Html(text) << "</li>\n";
            }
        if (any) out << "</ul>\n";
        out << "</section>\n";
    }
    out << "<p>";
    for (const auto& [name, colour] : series)
        out << "<span style=\"color:" << colour << "\">&#9632;</span> " << name << " ";
    out << "(under each group: the tier and its fill rate)</p>\n</body></html>\n";
}

int RunAdsReport(const std::filesystem::path& dataDir,
                 const std::optional<std::filesystem::path>& html, std::ostream& out,
                 std::ostream& err) {
    const auto debugFile = dataDir / "debug.log";
    const auto analyticsFile = dataDir / "analytics.jsonl";
    std::error_code ec;
    // The overload with an error code does not throw, so a missing folder ends in the message
    // below too.
    if (!std::filesystem::is_regular_file(debugFile, ec)) {
        err << "hunt: no debug log at " << EscapedText(debugFile.string())
            << "; run the game with this data folder first\n";
        return 1;
    }
    AdsReport report;
    {
        // Binary mode leaves line ends as they are on every platform; StreamLines strips the
        // carriage return itself.
        std::ifstream in(debugFile, std::ios::binary);
        if (!in) {
            err << "hunt: cannot read " << EscapedText(debugFile.string()) << '\n';
            return 1;
        }
        report.ReadDebugLog(in);
    }
    // Unlike the debug log, this file is optional. Missing or unreadable, it does not change the
    // exit code, and the text report says that there were no analytics.
    if (std::filesystem::is_regular_file(analyticsFile, ec)) {
        std::ifstream in(analyticsFile, std::ios::binary);
        if (in)
            report.ReadAnalytics(in);
        else
            err << "hunt: cannot read " << EscapedText(analyticsFile.string()) << '\n';
    }
    for (const auto& [file, stats] :
         {std::pair{debugFile, report.debugLog()}, std::pair{analyticsFile, report.analytics()}}) {
        // Damaged lines are reported on err, apart from the report itself, and do not make the run
        // fail.
        if (stats.damaged > 0)
            err << "hunt: " << EscapedText(file.filename().string()) << ": skipped "
                << stats.damaged << (stats.damaged == 1 ? " damaged line" : " damaged lines")
                << " (the first is line " << stats.firstDamaged << ")\n";
    }

    // Printed before the page is attempted, so the text report is there even when the page cannot
    // be written.
    report.WriteText(out);
    if (html) {
        std::ofstream page(*html, std::ios::binary | std::ios::trunc);
        if (page) report.WriteHtml(page, "From " + dataDir.string());
        // Pushes buffered output to the file so that a late write error shows in the stream's
        // state. The one test below then covers both a page that did not open and one that was not
        // fully written.
        page.flush();
        if (!page) {
            err << "hunt: cannot write the page " << EscapedText(html->string()) << '\n';
            return 1;
        }
    }
    return 0;
}
