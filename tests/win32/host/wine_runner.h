#pragma once
// Runs a program of the Windows build under Wine with the modem shim preloaded in its
// forwarding form, so that its modem-line requests on a pseudo-terminal reach a test's
// forwarding server; and gives the prefix's COM5 to that pseudo-terminal.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vl::test {

// The pieces, as CTest names them in the environment: VL_WINE the Wine runner script,
// VL_WINE_PREFIX its prefix, VL_WINDOWS_BUILD the build tree of the Windows programs.
struct WineSetup {
    std::string wine;
    std::string prefix;
    std::string build;

    static WineSetup from_environment();
    bool complete() const { return !wine.empty() && !prefix.empty() && !build.empty(); }
};

struct ProgramRun {
    int exit_code = -1;
    std::string output;  // stdout and stderr together
    double seconds = 0;  // from start to end, Wine's own start included
};

// Runs program (relative to the Windows build tree) with args in directory; the shim forwards
// the modem lines of tty to socket_path. Killed after two minutes.
ProgramRun run_under_wine(const WineSetup& setup, const std::string& directory,
                          const std::string& program, const std::vector<std::string>& args,
                          const std::string& tty, const std::string& socket_path);

// The same for a Linux program: argv[0] its path.
ProgramRun run_forwarded(const std::string& directory, std::vector<std::string> argv,
                         const std::string& tty, const std::string& socket_path);

// Makes the prefix's COM5 lead to tty for as long as it lives.
class Com5Link {
  public:
    Com5Link(const WineSetup& setup, const std::string& tty);
    ~Com5Link();
    Com5Link(const Com5Link&) = delete;
    Com5Link& operator=(const Com5Link&) = delete;

  private:
    std::filesystem::path link_;
};

std::string file_text(const std::filesystem::path& path);

}  // namespace vl::test
