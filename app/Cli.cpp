/*
 * Turns the command line into one run of the program and its exit code. RunHunt declares the
 * options, parses them, refuses empty file names, then hands over to the prefs, reminders or ads
 * command, or to RunGame when none was named. RunGame first checks how the options fit together,
 * then loads the content files, opens the progress store and applies the seeds and simulated
 * conditions, and only then starts the window, the script, the bot or the soak run. That order
 * lets a bad argument end with code 2 before the store is opened. Failures of content, store or
 * play give 1.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <iostream>
#include <sstream>

#include "AdsReport.h"
#include "Bot.h"
#include "Cli.h"
#include "PrefsCommand.h"
#include "RemindersCommand.h"
#include "Soak.h"
#include "StoreTrace.h"
#include "WindowRun.h"
#include "platform/core/Debug.h"
#include "platform/core/PrintableText.h"
#include "platform/core/Random.h"
#include "platform/core/TextFile.h"
#include "platform/core/World.h"
#include "platform/sdk/MobileAds.h"
#include "platform/services/Application.h"
#include "platform/services/DataFolder.h"
#include "platform/services/SystemInfo.h"
#include "platform/store/PrefsStore.h"
#include "platform/window/Window.h"
#include "runner/Options.h"
#include "runner/Runner.h"
#include "runner/Script.h"
#include "scenes/BuildList.h"
#include "scenes/LevelContent.h"
#include "scenes/LinksContent.h"
#include "scenes/SceneryContent.h"
#include "scenes/ShopContent.h"
#include "state/SceneNames.h"

namespace {

// Applies only when neither --seconds nor --script was given; a script alone ends with its last
// command.
constexpr double kDefaultHeadlessSeconds = 10.0;
// 24 x 60 x 60 seconds, the upper bound SecondsCheck accepts and quotes in its message.
constexpr double kLongestRun = 86400.0;
constexpr std::size_t kLargestScriptMiB = 1;
constexpr double kBotLevelSeconds = 900.0;  // longer than any level's time
// Also the length a soak run gets without --seconds, so the check of the soak's minimum length
// uses it too.
constexpr double kBotFreeSeconds =
    600.0;  // ten minutes of free hunting  // far beyond any script a person writes

// --seconds: a finite number from 0 to a day. Checked on the text, because NaN
// passes any range check.
CLI::Validator SecondsCheck() {
    // CLI11 takes an empty answer as accepted and any other text as the reason for refusal.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text has to be used up: "12.5" passes, while "12s" parses as 12 but stops
            // at the s and is refused. from_chars skips no leading space, so " 5" is refused too.
            // It does read "nan" and "inf", which isfinite then turns away.
            if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
                value >= 0 && value <= kLongestRun)
                return {};
            // The cast drops the decimals: to_string of the double would print 86400.000000.
            return "must be a number of seconds from 0 to " +
                   std::to_string(static_cast<int>(kLongestRun));
        },
        "SECONDS");
}

// CLI11 reads an empty text as a number's default, so `--seed ""` would seed 0
// as if it had been given.
CLI::Validator NotEmpty(const std::string& what) {
    // The lambda keeps its own copy of what, because the option holds the validator long after
    // this call has returned.
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            // Text made only of spaces and tabs counts as empty.
            if (text.find_first_not_of(" \t") != std::string::npos) return {};
            return "is empty; give " + what;
        },
        "");
}

}  // namespace

namespace {

// The checks run from cheap to costly, and each returns at once, so only the first problem is
// reported. Everything that can be judged from the arguments comes before the store is opened;
// keep new checks of arguments above that point.
int RunGame(const Options& options) {
    std::vector<Screenshot> shots;
    if (auto problem = ParseScreenshots(options.screenshots, shots)) {
        std::cerr << "hunt: --screenshot-at: " << *problem << '\n';
        return 2;
    }
    // These three options work on the window's frames or session, which a headless run does not
    // have.
    if (options.headless && (!shots.empty() || options.record || options.framesReport)) {
        std::cerr << "hunt: --screenshot-at, --record and --frames-report need the window; "
                     "drop --headless\n";
        return 2;
    }
    if (options.record && options.script) {
        std::cerr << "hunt: --record writes what a player does; it does not go with --script\n";
        return 2;
    }
    // Later code relies on this: with --bot set, options.play has words, so play holds a value by
    // the time the bot branch reads play->free_mode.
    if (options.bot && (!options.headless || options.play.empty() || options.script)) {
        std::cerr << "hunt: --bot plays a --play level headless, without --script\n";
        return 2;
    }
    // The order of the tests matters: play[0] is read only once the list is known not to be empty.
    if (options.soakReport && (!options.bot || options.play.empty() || options.play[0] != "free")) {
        std::cerr << "hunt: --soak-report goes with --bot and --play free VARIANT\n";
        return 2;
    }
    // JudgeSoak fails a run that has fewer samples than kSoakFewestSamples, so a run too short to
    // collect them is refused here instead of after it has been played.
    if (options.soakReport &&
        options.seconds.value_or(kBotFreeSeconds) < kSoakFewestSamples * kSoakSampleSeconds) {
        std::cerr << "hunt: --soak-report needs at least "
                  << kSoakFewestSamples * kSoakSampleSeconds << " --seconds of play\n";
        return 2;
    }
    if (options.soakReport && options.soakReport->empty()) {
        std::cerr << "hunt: --soak-report is empty; give a file\n";
        return 2;
    }
    // Tried now because the report is written only at the end of the run, when a wrong path would
    // cost all the minutes played.
    if (options.soakReport)
        if (auto problem = SoakReportUnwritable(*options.soakReport)) {
            std::cerr << "hunt: --soak-report " << EscapedText(*options.soakReport) << ' '
                      << *problem << '\n';
            return 2;
        }
    if (!options.headless) {
        std::string why;
        if (!Window::CanOpen(why)) {
            std::cerr << why << '\n';
            return 2;
        }
    }

    // Stays empty without --play; the start scene is then loaded in a headless run.
    std::optional<PlayRequest> play;
    if (!options.play.empty()) {
        std::string problem;
        play = ParsePlay(options.play, problem);
        if (!play) {
            std::cerr << "hunt: " << problem << '\n';
            return 2;
        }
    }

    // The script is read and parsed in full before the game starts, so a bad line is reported with
    // code 2 and no command has run. Without --script the list stays empty.
    std::vector<ScriptCommand> script;
    if (options.script) {
        std::string text;
        if (auto problem = ReadTextFile(*options.script, kLargestScriptMiB, text)) {
            std::cerr << "hunt: --script " << EscapedText(*options.script) << ' ' << *problem
                      << '\n';
            return 2;
        }
        std::istringstream in(text);
        if (auto error = ParseScript(in, script)) {
            std::cerr << error->Text() << '\n';
            return 2;
        }
    }

    // A bad content file stops start-up, before anything is written.
    LevelContent content;
    try {
        content = LevelContent::Load(AssetPath("levels.json"));
        ShopContent::Load(AssetPath("shop.json"));
        SceneryContent::Load(AssetPath("scenery.json"));
        LinksContent::Load(AssetPath("links.json"));
    } catch (const ContentError& e) {
        std::cerr << "hunt: " << e.what() << '\n';
        return 1;
    }
    if (play)
        if (auto missing = MissingLevel(*play, options.play)) {
            std::cerr << "hunt: --play: " << *missing << '\n';
            return 2;
        }

    // Has to come before the store, debug.log and the ad settings, which all take their folder
    // from DataFolder::Get.
    DataFolder::Set(options.dataDir ? std::filesystem::path(*options.dataDir)
                                    : DataFolder::Default());
    try {
        std::string notice;
        // A notice does not stop the run: the store is open and the message is only passed on. A
        // store that cannot be opened throws instead.
        auto store = PrefsStore::Open(DataFolder::Get(), &notice);
        // Wrapped before SetCurrent, so that what the game writes through the current store passes
        // the trace.
        if (options.storeTrace) store = TracedStore(std::move(store), *options.storeTrace);
        PrefsStore::SetCurrent(std::move(store));
        if (!notice.empty()) std::cerr << "hunt: " << notice << '\n';
    } catch (const PrefsStoreError& e) {
        std::cerr << "hunt: " << e.what() << '\n';
        return 1;
    }
    Debug::OpenFile(DataFolder::Get() / "debug.log");
    Debug::SetEcho(true);
    // The game's random numbers and the ad network's start from the same --seed value.
    Random::InitState(options.seed);
    MobileAds::SetSeed(options.seed);
    if (std::string problem; !MobileAds::ConfigureFrom(
            options.ads ? std::optional<std::filesystem::path>(*options.ads) : std::nullopt,
            DataFolder::Get(), problem)) {
        std::cerr << "hunt: " << problem << '\n';
        return 1;
    }
    Application::SetOffline(options.offline);
    // The memory size is overridden only when the option was given.
    if (options.memoryMb) SystemInfo::SetSystemMemorySize(*options.memoryMb);

    int code = 0;
    // Exceptions are turned into an exit code here rather than leaving the function, so
    // World::Reset below still runs after a failed game.
    try {
        if (!options.headless) {
            code = RunWindow(options, play, script, shots);
        } else {
            // The headless flag and the build list are set before a scene is entered.
            Application::headless = true;
            InstallBuildList();
            if (play)
                EnterLevel(*play);
            else
                World::Get().LoadNow(Scenes::kStart);
            HeadlessRunner runner(std::cout);
            if (options.bot) {
                std::string label;
                // Joins the words with single spaces: dino, jungle, 3 become "dino jungle 3", the
                // level's name in the report.
                for (const auto& word : options.play) label += (label.empty() ? "" : " ") + word;
                if (options.soakReport)
                    code = RunSoak(label, options.seconds.value_or(kBotFreeSeconds),
                                   *options.soakReport, std::cerr);
                else
                    code = RunBot(label, play->free_mode,
                                  options.seconds.value_or(play->free_mode ? kBotFreeSeconds
                                                                           : kBotLevelSeconds),
                                  std::cerr);
            } else if (auto error = runner.Run(script)) {
                // A command that fails while the script runs counts as a bad script, code 2, and
                // the extra seconds are not played.
                std::cerr << error->Text() << '\n';
                code = 2;
            } else {
                // Runs on after the script. With --seconds 30 it plays 30 more seconds, with a
                // script alone 0, and with neither 10.
                runner.RunFor(
                    options.seconds.value_or(options.script ? 0.0 : kDefaultHeadlessSeconds));
            }
        }
    } catch (const ContentError& e) {
        std::cerr << "hunt: " << e.what() << '\n';  // printable already
        code = 1;
    } catch (const std::exception& e) {
        // The text of an arbitrary exception may hold control characters, so it is escaped before
        // it reaches the terminal.
        std::cerr << "hunt: " << EscapedText(e.what()) << '\n';
        code = 1;
    }
    World::Reset();  // ends the scene, then flushes and closes the store
    return code;
}

}  // namespace

// CLI11 writes the parsed values straight into options, prefs and adsHtml, so these must live
// until the chosen command has read them. Options that CLI11 cannot judge by themselves are
// checked after the parse, here or in RunGame.
int RunHunt(int argc, char** argv) {
    Options options;
    PrefsArgs prefs;
    CLI::App app{"A first-person hunting game."};
    app.add_flag("--headless", options.headless, "Run without a window, at a fixed time step");
    app.add_option("--data-dir", options.dataDir, "Folder for progress, logs and settings");
    app.add_option("--seed", options.seed, "Seed of the game's random numbers")
        ->check(NotEmpty("a whole number"));
    app.add_option("--script", options.script, "Headless script to run");
    app.add_option("--seconds", options.seconds, "Seconds to run (after the script)")
        ->check(SecondsCheck());
    // Two words for free hunting ("free 0"), three for a level ("dino jungle 3"); ParsePlay judges
    // the words themselves.
    app.add_option("--play", options.play,
                   "Enter a level directly: deer|dino|safari jungle|snow LEVEL, or free VARIANT")
        ->expected(2, 3);
    app.add_flag("--offline", options.offline, "Behave as if there were no internet");
    app.add_option("--memory-mb", options.memoryMb, "Report this system memory size")
        ->check(CLI::Range(1, 1 << 30));
    // Each value is a pair, SECONDS then FILE. TakeAll keeps the pairs of repeated flags, so two
    // uses of the flag give two pictures.
    app.add_option("--screenshot-at", options.screenshots,
                   "Save the window's frame at SECONDS into the run as a PNG (repeatable)")
        ->type_size(2)
        ->expected(1, 64)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->type_name("SECONDS FILE");
    app.add_option("--record", options.record,
                   "Write the window session as a headless script that replays it");
    app.add_flag("--bot", options.bot,
                 "Headless with --play: a bot hunts the level through the player's input and "
                 "prints the outcome (exit 0 on a win)");
    app.add_option("--ads", options.ads,
                   "The simulated ad network's fills, failures and latencies (JSON)");
    app.add_option("--store-trace", options.storeTrace,
                   "Append each change to the progress store and each commit's answer to this "
                   "file, as JSON lines (for crash tests)");
    app.add_option("--soak-report", options.soakReport,
                   "With --bot and --play free: sample memory, object counts and log lines "
                   "each minute of play and write them and a verdict to this file (JSON); exit 1 "
                   "when something grew");
    app.add_option("--frames-report", options.framesReport,
                   "Write the window's frame times (logic and drawing) to this file");

    // require_subcommand(1) makes a bare "prefs" an error. fallthrough passes options the
    // subcommand does not know up to the app, so --data-dir may also stand after "prefs list".
    auto* prefsCmd = app.add_subcommand("prefs", "Read and write the progress store");
    prefsCmd->require_subcommand(1);
    prefsCmd->fallthrough();
    auto* list = prefsCmd->add_subcommand("list", "Print KEY TYPE VALUE lines, sorted by key");
    auto* get = prefsCmd->add_subcommand("get", "Print one value; exit 1 when absent");
    get->add_option("KEY", prefs.key)->required();
    auto* set = prefsCmd->add_subcommand("set", "Store a value (an integer unless told)");
    // Kept in a variable so that --string can exclude it: giving both is a parse error.
    auto* asFloat = set->add_flag("--float", prefs.asFloat, "Store a float");
    set->add_flag("--string", prefs.asString, "Store a string")->excludes(asFloat);
    set->add_option("KEY", prefs.key)->required();
    set->add_option("VALUE", prefs.value)->required();
    auto* reset = prefsCmd->add_subcommand("reset", "Delete every stored value");
    for (auto* sub : {list, get, set, reset}) sub->fallthrough();
    auto* remindersCmd = app.add_subcommand("reminders", "Print the pending return reminders");
    remindersCmd->fallthrough();
    auto* adsCmd = app.add_subcommand("ads", "Reports from the ad manager's logs");
    adsCmd->require_subcommand(1);
    adsCmd->fallthrough();
    std::optional<std::string> adsHtml;
    auto* adsReport = adsCmd->add_subcommand(
        "report", "Requests, fills, failures, shows and rewards per ad format and tier");
    adsReport->add_option("--html", adsHtml, "Also write the report as a page with charts");
    adsReport->fallthrough();

    try {
        // Help requests arrive as exceptions derived from ParseError, so their handlers must stay
        // above the general one; otherwise --help would print an error and return 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "hunt: " << EscapedText(e.what()) << '\n';  // it quotes the arguments
        return 2;
    }
    // An empty folder name would put the store in whatever folder the game runs in.
    if (options.dataDir && options.dataDir->empty()) {
        std::cerr << "hunt: --data-dir is empty; give a folder\n";
        return 2;
    }
    // An empty file name is a slip, said as one before anything runs.
    const std::pair<const char*, const std::optional<std::string>*> files[] = {
        {"--ads", &options.ads},
        {"--store-trace", &options.storeTrace},
        {"--record", &options.record},
        {"--frames-report", &options.framesReport}};
    // An option that was not given passes; only one given with an empty text is refused.
    for (const auto& [flag, value] : files)
        if (*value && (*value)->empty()) {
            std::cerr << "hunt: " << flag << " is empty; give a file\n";
            return 2;
        }

    if (prefsCmd->parsed()) {
        // Exactly one of the four was parsed, as require_subcommand(1) demands, so Reset is what
        // remains when the other three were not.
        prefs.action = list->parsed()  ? PrefsArgs::Action::List
                       : get->parsed() ? PrefsArgs::Action::Get
                       : set->parsed() ? PrefsArgs::Action::Set
                                       : PrefsArgs::Action::Reset;
        auto dir =
            options.dataDir ? std::filesystem::path(*options.dataDir) : DataFolder::Default();
        return RunPrefs(dir, prefs, std::cout, std::cerr);
    }
    if (remindersCmd->parsed()) {
        auto dir =
            options.dataDir ? std::filesystem::path(*options.dataDir) : DataFolder::Default();
        return RunReminders(dir, std::cout, std::cerr);
    }
    if (adsCmd->parsed()) {
        auto dir =
            options.dataDir ? std::filesystem::path(*options.dataDir) : DataFolder::Default();
        // An empty page means that no --html was given, and the report is then only printed.
        std::optional<std::filesystem::path> page;
        if (adsHtml) page = *adsHtml;
        return RunAdsReport(dir, page, std::cout, std::cerr);
    }
    // No subcommand was named, so the game itself runs.
    return RunGame(options);
}
