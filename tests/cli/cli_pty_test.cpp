// vlsetup-cli through the real serial backend: COM3 is a pseudo-terminal named in vlsetup.ports,
// the simulated controller answers on its other side in real time. Runs with the modem shim in
// LD_PRELOAD (set by CTest).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "cli/cli.h"
#include "sim/controller_presets.h"
#include "tests/e2e/controller_rig.h"
#include "tests/posix/pty_port.h"

namespace vl::test {
namespace {

// One saved file is compared with the controller twice, before and after a cell changes, so the
// two diffs end with 0 and 1. The ASSERT on the read ends the test early because both diffs need
// the file it saves.
TEST(CliOverPty, ReadsAndDiffsThroughTheRealPort) {
    e2e::ControllerRig rig(sim::presets::full_featured(), sim::Wiring::UartLink);
    ASSERT_TRUE(rig.start()) << rig.failure();
    TempDirectory sets;
    // Both streams gather the output of all three runs. Neither the read into a file nor the equal
    // diff may print on out, or the exact text expected after the last diff would not match.
    std::ostringstream out;
    std::ostringstream err;
    cli::CliEnvironment env{.out = out,
                            .err = err,
                            .start_directory = rig.start_directory(),
                            .sets_directory = sets.path()};
    const std::string file = rig.start_directory() + "/set.json";
    ASSERT_EQ(cli::run_cli({"--port", "COM3", "read", "-o", file}, env), 0) << err.str();
    EXPECT_EQ(cli::run_cli({"--port", "COM3", "diff", file}, env), 0) << err.str();
    EXPECT_EQ(out.str(), "");

    // Cell 19 holds startup_power: the file has 25 and the controller now 40, so the next diff has
    // one line to tell.
    rig.with_controller([](sim::SimController& c) { c.set_cell(19, 40); });
    EXPECT_EQ(cli::run_cli({"--port", "COM3", "diff", file}, env), 1) << err.str();
    EXPECT_EQ(out.str(), "startup_power: file 25, controller 40\n");
    const std::string log =
        rig.with_controller([](sim::SimController& c) { return c.command_log_text(); });
    EXPECT_NE(log.find("uart read 13 -> 28"), std::string::npos) << "read over the UART link";
}

TEST(CliOverPty, LogWritesThePortsTraceIntoAFile) {
    e2e::ControllerRig rig(sim::presets::full_featured(), sim::Wiring::UartLink);
    ASSERT_TRUE(rig.start()) << rig.failure();
    std::ostringstream out;
    std::ostringstream err;
    cli::CliEnvironment env{
        .out = out, .err = err, .start_directory = rig.start_directory(), .sets_directory = {}};
    const std::string log = rig.start_directory() + "/trace.txt";
    ASSERT_EQ(cli::run_cli({"--port", "COM3", "--log", log, "detect"}, env), 0) << err.str();
    std::ifstream file(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // Dropping these lines first leaves the opening and the closing of the port at the two
        // ends of the vector.
        if (line.find(", ignored: ") == std::string::npos) {  // best-effort calls vary by driver
            lines.push_back(line);
        }
    }
    // front() and back() of an empty vector are undefined, so the test must end here if nothing
    // was traced.
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().starts_with("vlsetup serial: port \"COM3\"")) << lines.front();
    EXPECT_TRUE(lines.front().ends_with(": opened")) << lines.front();
    EXPECT_TRUE(lines.back().ends_with(": closed")) << lines.back();
    EXPECT_EQ(err.str().find("vlsetup serial:"), std::string::npos) << "not on stderr as well";

    // A link in the log's place is left alone, and nothing is run.
    const std::string link = rig.start_directory() + "/link.txt";
    // The link points at the trace just written, a regular file, so a check that followed it would
    // let it pass. Status 73 shows that the link itself is looked at.
    std::filesystem::create_symlink(log, link);
    EXPECT_EQ(cli::run_cli({"--port", "COM3", "--log", link, "detect"}, env), 73);
    EXPECT_NE(err.str().find("vlsetup-cli: --log " + link + ": not a regular file"),
              std::string::npos)
        << err.str();

    // A log that is there already is written afresh: nothing of what it held stays.
    std::ofstream(log, std::ios::app) << std::string(8192, '#') << '\n';
    // The stream above is a temporary, closed at the end of its statement, so the 8192 '#' are in
    // the file before this run starts. A log opened for appending would still hold them.
    ASSERT_EQ(cli::run_cli({"--port", "COM3", "--log", log, "detect"}, env), 0) << err.str();
    std::stringstream again;
    again << std::ifstream(log).rdbuf();
    EXPECT_TRUE(again.str().starts_with("vlsetup serial: port \"COM3\"")) << again.str();
    EXPECT_EQ(again.str().find('#'), std::string::npos);
}

TEST(CliOverPty, ADevicePathNamesThePortItself) {
    // No ports file can map a name here, so the run has to take the path of the pseudo-terminal as
    // the port.
    e2e::ControllerRig rig(sim::presets::full_featured(), sim::Wiring::UartLink);
    ASSERT_TRUE(rig.start()) << rig.failure();
    TempDirectory elsewhere;  // no ports file here
    std::ostringstream out;
    std::ostringstream err;
    cli::CliEnvironment env{
        .out = out, .err = err, .start_directory = elsewhere.path(), .sets_directory = ""};
    EXPECT_EQ(cli::run_cli({"--port", rig.pty().slave_path(), "--json", "detect"}, env), 0)
        << err.str();
    EXPECT_NE(out.str().find("\"link\": \"UART\""), std::string::npos) << out.str();
}

}  // namespace
}  // namespace vl::test
