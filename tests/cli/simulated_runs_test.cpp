// vlsetup-cli --simulate as a user runs it, one run after another: the simulated controller
// keeps what a run left in it for the next one, so that jobs of several runs can be tried
// without hardware, and --simulate-reset starts it afresh. Each test keeps its controller in a
// fresh directory, and runs it in virtual time, which keeps the tests quick.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli.h"
#include "sim/kept_controller.h"
#include "tests/cli/cli_rig.h"

namespace vl::test {
namespace {

class SimulatedRuns : public testing::Test {
  protected:
    CliRun run(std::vector<std::string> args) {
        std::ostringstream out;
        std::ostringstream err;
        cli::CliEnvironment env{.out = out,
                                .err = err,
                                .start_directory = directory.path(),
                                .sets_directory = {},  // no Read keeps a set here
                                .kept_simulator = kept_path(),
                                .simulate_in_real_time = false};
        args.insert(args.begin(), {"--port", "COM1"});
        const int status = cli::run_cli(args, env);
        return {status, out.str(), err.str()};
    }
    std::string kept_path() const { return directory.path() + "/simulator/controller.txt"; }
    std::string path(const std::string& name) const { return directory.path() + "/" + name; }

    TempDirectory directory;
};

TEST_F(SimulatedRuns, TheTestProgramLockedInOneRunLetsTheNextMeasure) {
    ASSERT_EQ(run({"--simulate-reset", "lock", "--test-program"}).status, 0);
    const CliRun measured = run({"--simulate", "--json", "measure", "--seconds", "2"});
    EXPECT_EQ(measured.status, 0) << measured.err;
    EXPECT_EQ(nlohmann::json::parse(measured.out)["window"], 1) << measured.out;

    // Afresh, the test program is not locked, and the measurement refuses.
    const CliRun refused = run({"--simulate-reset", "measure", "--seconds", "2"});
    EXPECT_EQ(refused.status, 65);
    EXPECT_NE(refused.err.find("nur mögl. wenn Testprogramm gesperrt"), std::string::npos)
        << refused.err;
}

TEST_F(SimulatedRuns, ASetWrittenInOneRunIsWhatTheNextFinds) {
    ASSERT_EQ(run({"--simulate-reset", "read", "-o", path("before.json")}).status, 0);
    ParamSet set = parsed_set(file_text(path("before.json")));
    set.control_speed = set.control_speed == 30 ? 31 : 30;
    directory.write_file("changed.json", param_set_json(set));
    ASSERT_EQ(run({"--simulate", "write", path("changed.json")}).status, 0);

    EXPECT_EQ(run({"--simulate", "diff", path("changed.json")}).status, 0);
    EXPECT_EQ(run({"--simulate", "diff", path("before.json")}).status, 1);
    EXPECT_EQ(run({"--simulate-reset", "diff", path("changed.json")}).status, 1);
    EXPECT_EQ(run({"--simulate", "diff", path("before.json")}).status, 0) << "the reset is kept";
}

TEST_F(SimulatedRuns, AKeptFileThatIsNoControllerIsToldAndReplaced) {
    std::filesystem::create_directories(directory.path() + "/simulator");
    directory.write_file("simulator/controller.txt", "not a controller\n");
    const CliRun run_on_damaged = run({"--simulate", "detect"});
    EXPECT_EQ(run_on_damaged.status, 0) << run_on_damaged.err;
    EXPECT_NE(run_on_damaged.err.find("vlsetup-cli: " + kept_path() +
                                      " holds no simulated controller; it starts afresh\n"),
              std::string::npos)
        << run_on_damaged.err;
    EXPECT_TRUE(sim::parse_kept_controller(file_text(kept_path())).has_value());
}

}  // namespace
}  // namespace vl::test
