/*
 * Starts a child process with the modem shim in LD_PRELOAD, collects its output in a file and
 * waits for it with a time limit. A Windows program goes through run_under_wine, which only builds
 * the Wine runner's command line and hands it to run_forwarded; a Linux program enters there
 * directly. Com5Link is independent of both and has to be alive while a program that opens COM5
 * runs.
 */
#include "tests/win32/host/wine_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/posix/shim/modem_shim.h"

extern char** environ;

namespace vl::test {
namespace {

constexpr auto kRunTimeLimit = std::chrono::seconds(120);

// An unset variable and an empty one both give "", which WineSetup::complete() counts as missing.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The result points into the strings of texts, so texts must outlive it and may not grow or change
// afterwards. The closing null is the end mark that posix_spawn expects of argv and envp.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

}  // namespace

WineSetup WineSetup::from_environment() {
    return {variable("VL_WINE"), variable("VL_WINE_PREFIX"), variable("VL_WINDOWS_BUILD")};
}

// A file that cannot be opened gives an empty text, not an error.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun run_under_wine(const WineSetup& setup, const std::string& directory,
                          const std::string& program, const std::vector<std::string>& args,
                          const std::string& tty, const std::string& socket_path) {
    std::vector<std::string> argv{setup.wine, "run", setup.prefix, setup.build + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_forwarded(directory, std::move(argv), tty, socket_path);
}

ProgramRun run_forwarded(const std::string& directory, std::vector<std::string> argv_text,
                         const std::string& tty, const std::string& socket_path) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // Matches only at position 0, so an inherited preload is dropped and the shim's entry
        // below is the only one.
        if (entry.rfind("LD_PRELOAD=", 0) != 0) {
            env_text.push_back(entry);
        }
    }
    env_text.push_back(std::string("LD_PRELOAD=") + VL_MODEM_SHIM_LIBRARY);
    env_text.push_back(std::string(kVlModemShimForwardTty) + "=" + tty);
    env_text.push_back(std::string(kVlModemShimForwardSocket) + "=" + socket_path);
    std::vector<char*> env = pointers(env_text);
    std::vector<char*> argv = pointers(argv_text);

    const std::string output_path = directory + "/output";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Must follow the open of descriptor 1: stderr then shares its file offset, and the two
    // streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    ProgramRun result;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // exit_code stays -1 and seconds 0, as ProgramRun starts them.
        result.output = argv_text.front() + " could not be started";
        return result;
    }
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > kRunTimeLimit) {
            ::kill(pid, SIGKILL);  // our own child, by its id
            ::waitpid(pid, &status, 0);
            result.output = "the program did not end in time\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child ended by a signal, such as the SIGKILL above, has no exit status and reports -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Appended, so that after a timeout the message stands before whatever the program had
    // written.
    result.output += file_text(output_path);
    return result;
}

Com5Link::Com5Link(const WineSetup& setup, const std::string& tty)
    : link_(std::filesystem::path(setup.prefix) / "dosdevices" / "com5") {
    std::error_code ignored;
    // create_symlink fails where the name already exists, so an earlier com5 has to go first.
    std::filesystem::remove(link_, ignored);
    std::filesystem::create_symlink(tty, link_, ignored);
}

Com5Link::~Com5Link() {
    std::error_code ignored;
    // Removes the link itself, not the terminal it leads to.
    std::filesystem::remove(link_, ignored);
}

}  // namespace vl::test
