#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class InputFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        top = MakeTempDir("hunt-input");
        data = top / "data";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(top, ec);
    }

    ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--seconds", "1", "--data-dir", data.string()});
        return RunHuntBinary(args);
    }

    fs::path top, data;
};

// What a player may leave where a file of settings is looked for. Each is
// refused at once: no crash, no wait on a pipe, no read of an endless device.
struct Kind {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string phrase;  // follows the file's name in the message
};

const std::string kNotRegular = "is not a regular file (a device, a pipe or a socket)";

std::vector<Kind> Kinds() {
    return {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not a file"},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, kNotRegular},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         kNotRegular},
        {"larger than 1 MiB",
         [](const fs::path& p) {
             std::ofstream(p) << "{}";
             fs::resize_file(p, 1024 * 1024 + 1);
         },
         "is larger than 1 MiB"},
    };
}

// The ad network's file stops start-up with one line; the settings file is
// told once (both the start scene and the ad manager ask for it) and the game
// plays on without analytics keys.
TEST_F(InputFiles, EveryKindOfNonFileIsOneLineAndNeverAHangOrACrash) {
    struct Reader {
        const char* name;
        fs::path file;
        std::vector<std::string> args;
        int code;
        std::function<std::string(const fs::path&, const std::string&)> expected;
    };
    const auto adsLine = [](const fs::path& file, const std::string& phrase) {
        return "hunt: " + file.string() + " " + phrase + "\n";
    };
    const std::vector<Reader> readers = {
        {"ads.json", data / "ads.json", {}, 1, adsLine},
        {"--ads", top / "network.json", {"--ads", (top / "network.json").string()}, 1, adsLine},
        {"settings.json",
         data / "settings.json",
         {},
         0,
         [](const fs::path& file, const std::string& phrase) {
             return "Game analytics: ignoring " + file.string() + ": " + phrase + "\n";
         }},
    };
    for (const auto& reader : readers) {
        for (const auto& kind : Kinds()) {
            SCOPED_TRACE(std::string(reader.name) + " as a " + kind.name);
            fs::remove_all(data);
            fs::remove_all(reader.file);
            fs::create_directory(data);
            kind.make(reader.file);
            auto r = Run(reader.args);
            EXPECT_EQ(r.code, reader.code) << r.err;
            EXPECT_EQ(r.err, reader.expected(reader.file, kind.phrase));
        }
    }

    // The device itself, named on the command line.
    auto r = Run({"--ads", "/dev/zero"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "hunt: /dev/zero " + kNotRegular + "\n");
}

// Texts of ads.json that the ad manager logs (an adapter's name and
// description, the network's error texts) are written escaped: a line break
// cannot forge an ad line, an escape sequence cannot reach the terminal.
TEST_F(InputFiles, TextsFromTheAdNetworkFileReachTheLogEscaped) {
    fs::create_directory(data);
    std::ofstream(data / "ads.json") << R"({
        "initialization": {"delay": 0, "adapters": [
            {"name": "Mob\u001b[31mile", "ready": false, "description": "Down\nQV >> forged"}]},
        "default": {"latency": 0.1, "sequence": ["No fill.\nQV >> forged\u001b[2J"]}})";
    auto r = Run({});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const auto& [where, text] :
         {std::pair{"stdout", r.out}, std::pair{"debug.log", Slurp(data / "debug.log")}}) {
        SCOPED_TRACE(where);
        EXPECT_EQ(text.find('\x1b'), std::string::npos);
        EXPECT_EQ(text.find("\nQV >> forged"), std::string::npos);
        EXPECT_NE(text.find("QV >> Adapter: Down\\nQV >> forged not ready.Name=Mob\\x1b[31mile\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("No fill.\\nQV >> forged\\x1b[2J"), std::string::npos) << text;
    }
}

}  // namespace
