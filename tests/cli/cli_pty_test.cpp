// vlsetup-cli through the real serial backend: COM3 is a pseudo-terminal named in vlsetup.ports,
// the simulated controller answers on its other side in real time. Runs with the modem shim in
// LD_PRELOAD (set by CTest).

#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "sim/controller_presets.h"
#include "tests/e2e/controller_rig.h"
#include "tests/posix/pty_port.h"

namespace vl::test {
namespace {

TEST(CliOverPty, ReadsAndDiffsThroughTheRealPort) {
    e2e::ControllerRig rig(sim::presets::full_featured(), sim::Wiring::UartLink);
    ASSERT_TRUE(rig.start()) << rig.failure();
    TempDirectory sets;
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

    rig.with_controller([](sim::SimController& c) { c.set_cell(19, 40); });
    EXPECT_EQ(cli::run_cli({"--port", "COM3", "diff", file}, env), 1) << err.str();
    EXPECT_EQ(out.str(), "startup_power: file 25, controller 40\n");
    const std::string log =
        rig.with_controller([](sim::SimController& c) { return c.command_log_text(); });
    EXPECT_NE(log.find("uart read 13 -> 28"), std::string::npos) << "read over the UART link";
}

TEST(CliOverPty, ADevicePathNamesThePortItself) {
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
