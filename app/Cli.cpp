#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "Options.h"
#include "PrefsCommand.h"
#include "Runner.h"
#include "Script.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Debug.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/SystemInfo.h"
#include "platform/World.h"
#include "scenes/BuildList.h"

namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;

int RunGame(const Options& options) {
    if (!options.headless) {
        std::cerr << "hunt: the game window is not available in this build yet; run with "
                     "--headless\n";
        return 2;
    }

    std::vector<ScriptCommand> script;
    if (options.script) {
        std::ifstream in(*options.script);
        if (!in) {
            std::cerr << "hunt: cannot read script " << *options.script << '\n';
            return 2;
        }
        if (auto error = ParseScript(in, script)) {
            std::cerr << error->Text() << '\n';
            return 2;
        }
    }

    DataFolder::Set(options.dataDir ? std::filesystem::path(*options.dataDir)
                                    : DataFolder::Default());
    try {
        std::string notice;
        PrefsStore::SetCurrent(PrefsStore::Open(DataFolder::Get(), &notice));
        if (!notice.empty()) std::cerr << "hunt: " << notice << '\n';
    } catch (const PrefsStoreError& e) {
        std::cerr << "hunt: " << e.what() << '\n';
        return 1;
    }
    Debug::OpenFile(DataFolder::Get() / "debug.log");
    Debug::SetEcho(true);
    Random::InitState(options.seed);
    Application::SetOffline(options.offline);
    if (options.memoryMb) SystemInfo::SetSystemMemorySize(*options.memoryMb);

    int code = 0;
    try {
        InstallBuildList();
        World::Get().LoadNow(0);
        HeadlessRunner runner(std::cout);
        if (auto error = runner.Run(script)) {
            std::cerr << error->Text() << '\n';
            code = 2;
        } else {
            runner.RunFor(options.seconds.value_or(options.script ? 0.0 : kDefaultHeadlessSeconds));
        }
    } catch (const std::exception& e) {
        std::cerr << "hunt: " << e.what() << '\n';
        code = 1;
    }
    World::Reset();  // ends the scene, then flushes and closes the store
    return code;
}

}  // namespace

int RunHunt(int argc, char** argv) {
    Options options;
    PrefsArgs prefs;
    CLI::App app{"A first-person hunting game."};
    app.add_flag("--headless", options.headless, "Run without a window, at a fixed time step");
    app.add_option("--data-dir", options.dataDir, "Folder for progress, logs and settings");
    app.add_option("--seed", options.seed, "Seed of the game's random numbers");
    app.add_option("--script", options.script, "Headless script to run");
    app.add_option("--seconds", options.seconds, "Seconds to run (after the script)")
        ->check(CLI::Range(0.0, 86400.0));
    app.add_flag("--offline", options.offline, "Behave as if there were no internet");
    app.add_option("--memory-mb", options.memoryMb, "Report this system memory size")
        ->check(CLI::Range(1, 1 << 30));

    auto* prefsCmd = app.add_subcommand("prefs", "Read and write the progress store");
    prefsCmd->require_subcommand(1);
    prefsCmd->fallthrough();
    auto* list = prefsCmd->add_subcommand("list", "Print KEY TYPE VALUE lines, sorted by key");
    auto* get = prefsCmd->add_subcommand("get", "Print one value; exit 1 when absent");
    get->add_option("KEY", prefs.key)->required();
    auto* set = prefsCmd->add_subcommand("set", "Store a value (an integer unless told)");
    auto* asFloat = set->add_flag("--float", prefs.asFloat, "Store a float");
    set->add_flag("--string", prefs.asString, "Store a string")->excludes(asFloat);
    set->add_option("KEY", prefs.key)->required();
    set->add_option("VALUE", prefs.value)->required();
    auto* reset = prefsCmd->add_subcommand("reset", "Delete every stored value");
    for (auto* sub : {list, get, set, reset}) sub->fallthrough();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "hunt: " << e.what() << '\n';
        return 2;
    }

    if (prefsCmd->parsed()) {
        prefs.action = list->parsed()  ? PrefsArgs::Action::List
                       : get->parsed() ? PrefsArgs::Action::Get
                       : set->parsed() ? PrefsArgs::Action::Set
                                       : PrefsArgs::Action::Reset;
        auto dir =
            options.dataDir ? std::filesystem::path(*options.dataDir) : DataFolder::Default();
        return RunPrefs(dir, prefs, std::cout, std::cerr);
    }
    return RunGame(options);
}
