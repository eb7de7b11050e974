/*
 * Turns the text of a headless script into checked commands. Each line is split into words, its
 * verb is looked up in a table for the number of arguments, and arguments that are numbers or
 * device events are converted into the command's fields; names and paths pass on as text. Between
 * lines the parser remembers the first device line still waiting for a step, which decides whether
 * a wait or frames line may follow.
 */
#include "runner/Script.h"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/core/PrintableText.h"

namespace {

constexpr double kLongestWait = 3600.0;  // a script never runs longer than an hour per line
constexpr double kLongestStep = 1.0;     // a recorded frame; the window clamps its own

// play has no Shape, because it takes two or three arguments and the table holds one exact count.
// inspect is listed with its one-argument form only.
struct Shape {
    size_t words;  // arguments after the verb
    const char* usage;
};

const std::map<std::string, Shape, std::less<>>& Verbs() {
    static const std::map<std::string, Shape, std::less<>> verbs = {
        {"wait", {1, "wait SECONDS"}},
        {"frames", {1, "frames COUNT"}},
        {"click", {1, "click PATH"}},
        {"slide", {2, "slide PATH VALUE"}},
        {"press", {1, "press NAME"}},
        {"hold", {2, "hold NAME SECONDS"}},
        {"axis", {3, "axis NAME VALUE SECONDS"}},
        {"aim", {1, "aim PATH"}},
        {"inspect", {1, kInspectAdUsage}},
        {"tree", {0, "tree"}},
        {"locate", {1, "locate PATH"}},
        // The user's side of the full-screen ad on show.
        {"ad", {1, "ad close|reward|click"}},
        // A recorded window session: one frame of this much real time, the
        // devices' events before it, and how the session began.
        {"step", {1, "step SECONDS"}},
        {"pointer", {2, "pointer X Y"}},
        {"down", {3, "down BUTTON X Y"}},
        {"up", {3, "up BUTTON X Y"}},
        {"motion", {2, "motion DX DY"}},
        {"wheel", {1, "wheel NOTCHES"}},
        {"key", {2, "key NAME 1|0"}},
        {"screen", {2, "screen WIDTH HEIGHT"}},
        {"unfocus", {0, "unfocus"}},
        {"seed", {1, "seed NUMBER"}},
        {"windowed", {0, "windowed"}},
    };
    return verbs;
}

// Takes the word only if all of it is one finite number. from_chars stops at the first character
// it cannot use, so for 1.5s the end pointer rests on the s and the word is refused; inf and nan
// do parse, hence the isfinite test.
std::optional<double> Number(const std::string& word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Returns a message on failure and writes out only on success. Both ends are allowed: 0 and 3600
// pass, 3600.5 does not.
std::optional<std::string> Seconds(const std::string& word, double& out) {
    auto value = Number(word);
    if (!value || *value < 0) return Quoted(word) + " is not a number of seconds";
    if (*value > kLongestWait) return Quoted(word) + " seconds is longer than one hour";
    out = *value;
    return std::nullopt;
}

}  // namespace

bool IsBannerKind(const std::string& word) {
    return word == "smallBanner" || word == "smallAdaptiveBanner" || word == "smallSmartBanner" ||
           word == "mediumBanner";
}

std::string Quoted(const std::string& word) {
    return "'" + EscapedPiece(word, kQuotedChars, '\'') + "'";
}

std::optional<std::string> SplitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // A carriage return counts as a blank, so Windows line ends leave no stray character on
        // the last word.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // Reached only where a word would begin: in a#b the # stays part of the word.
            break;
        } else if (c == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return "a quote is not closed";
            // The word may be empty and still counts as an argument. Text right after the closing
            // quote starts a new word, so "a b"c gives two words.
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = line.size();
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return std::nullopt;
}

// Appends to out without clearing it, and after an error the commands of the good lines before it
// are still there, so look at the result before using the list.
std::optional<ScriptError> ParseScript(std::istream& in, std::vector<ScriptCommand>& out) {
    std::string text;
    std::vector<std::string> words;
    int lineNumber = 0;
    // A device line waits for the next step; a wait or frames line would run
    // frames past it and leave it unapplied, so the script is refused there.
    std::optional<ScriptCommand> unapplied;  // the first of them
    while (std::getline(in, text)) {
        ++lineNumber;
        if (lineNumber == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        if (auto problem = SplitWords(text, words)) return ScriptError{lineNumber, *problem};
        // Skipped lines have already been counted, so the numbers in messages match the file. From
        // here on words[0] exists.
        if (words.empty()) continue;
        auto verb = Verbs().find(words[0]);
        if (verb == Verbs().end() && words[0] != "play")
            return ScriptError{lineNumber, "unknown command " + Quoted(words[0])};
        // For play, verb is the end iterator, so this branch must come before the one that reads
        // verb->second. Only the count is checked here: play free VARIANT has 3 words, play deer
        // jungle LEVEL has 4.
        if (words[0] == "play") {
            if (words.size() != 3 && words.size() != 4)
                return ScriptError{lineNumber,
                                   "expected play deer|dino|safari jungle|snow "
                                   "LEVEL, or play free VARIANT"};
        } else if (words[0] == "inspect" && words.size() == 3) {
            // inspect ad KIND: a banner kind's views, not an object
            if (words[1] != "ad" || !IsBannerKind(words[2]))
                return ScriptError{lineNumber, std::string("expected ") + kInspectAdUsage};
        } else if (words.size() - 1 != verb->second.words) {
            return ScriptError{lineNumber, std::string("expected ") + verb->second.usage};
        }

        ScriptCommand cmd;
        cmd.line = lineNumber;
        cmd.verb = words[0];
        cmd.args.assign(words.begin() + 1, words.end());
        std::optional<std::string> problem;
        const bool deviceLine = cmd.verb == "pointer" || cmd.verb == "down" || cmd.verb == "up" ||
                                cmd.verb == "motion" || cmd.verb == "wheel" || cmd.verb == "key" ||
                                cmd.verb == "screen" || cmd.verb == "unfocus";
        if (cmd.verb == "ad") {
            if (cmd.args[0] != "close" && cmd.args[0] != "reward" && cmd.args[0] != "click")
                problem = std::string("expected ") + Verbs().find("ad")->second.usage;
        } else if (cmd.verb == "wait") {
            problem = Seconds(cmd.args[0], cmd.number);
        } else if (cmd.verb == "frames") {
            auto n = Number(cmd.args[0]);
            // The limit is 3600 * 60 = 216000 frames; the floor test refuses a fraction such as
            // 2.5.
            if (!n || *n < 0 || *n != std::floor(*n) || *n > kLongestWait * 60)
                problem = Quoted(cmd.args[0]) + " is not a frame count";
            else
                cmd.number = *n;
        } else if (cmd.verb == "slide" || cmd.verb == "axis") {
            auto n = Number(cmd.args[1]);
            if (!n)
                problem = Quoted(cmd.args[1]) + " is not a number";
            else
                cmd.number = *n;
            // The duration is read only if the value was good, so the message is about the first
            // bad argument.
            if (!problem && cmd.verb == "axis") problem = Seconds(cmd.args[2], cmd.seconds);
        } else if (cmd.verb == "hold") {
            problem = Seconds(cmd.args[1], cmd.seconds);
        } else if (cmd.verb == "step") {
            auto n = Number(cmd.args[0]);
            if (!n || *n < 0 || *n > kLongestStep)
                problem = Quoted(cmd.args[0]) + " is not a frame time from 0 to 1 second";
            else
                cmd.number = *n;
        } else if (cmd.verb == "seed") {
            auto n = Number(cmd.args[0]);
            if (!n || *n != std::floor(*n) || *n < -2147483648.0 || *n > 2147483647.0)
                problem = Quoted(cmd.args[0]) + " is not a whole number";
            else
                cmd.number = *n;
        } else if (deviceLine) {
            std::string error;
            if (!DeviceEvent::FromWords(words, cmd.device, error)) problem = error;
        }
        if (problem) return ScriptError{lineNumber, *problem};
        if (deviceLine) {
            if (!unapplied) unapplied = cmd;
        } else if (cmd.verb == "step") {
            unapplied.reset();
        } else if (unapplied && (cmd.verb == "wait" || cmd.verb == "frames")) {
            return ScriptError{lineNumber, Quoted(cmd.verb) + " would run past " +
                                               Quoted(unapplied->verb) + " on line " +
                                               std::to_string(unapplied->line) +
                                               " unapplied: put 'step SECONDS' before it"};
        }
        out.push_back(std::move(cmd));
    }
    return std::nullopt;
}
