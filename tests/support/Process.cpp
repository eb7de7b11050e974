/*
 * Runs the hunt executable as a child process and hands back its exit code and output. The three
 * standard streams go through files in a temporary folder, so the parent can simply wait and read
 * afterwards, where an unread pipe could fill up and block the child.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/WorldFixture.h"

extern char** environ;

namespace {
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

ProcessResult RunHuntBinary(const std::vector<std::string>& args, const std::string& stdinText) {
    auto dir = MakeTempDir("hunt-proc");
    auto outFile = dir / "out", errFile = dir / "err", inFile = dir / "in";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the child opens it.
    std::ofstream(inFile) << stdinText;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    std::vector<std::string> all{HUNT_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of all, which must not change until the spawn is done.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    int rc = posix_spawn(&pid, HUNT_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + std::string(HUNT_BINARY));
    int status = 0;
    waitpid(pid, &status, 0);

    ProcessResult result;
    // A child killed by signal 11 gives 139.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = Slurp(outFile);
    result.err = Slurp(errFile);
    std::filesystem::remove_all(dir);
    return result;
}
