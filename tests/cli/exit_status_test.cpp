// The exit codes of vlsetup-cli come from the outcome of the command, not from the text of a box:
// every kind of failure has the code the exit code table documents, and each scenario on the
// simulator ends with the kind it calls for and that kind's code.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sstream>
#include <string>

#include "cli/cli_commands.h"
#include "cli/exit_status.h"
#include "sim/controller_presets.h"
#include "tests/cli/cli_rig.h"

namespace vl::test {
namespace {

// Checks exit codes at two levels: first the plain mapping from an outcome to a number, then whole
// commands run against the simulator. The mapping tests fill a CommandOutcome by hand and pass it
// to exit_status_of. The scenario tests go through run_session, which builds a simulator, a
// temporary directory and a session for each run, so no scenario sees what another left behind.
// They compare both the failure the session recorded and the status the command returned.
TEST(ExitStatusOfOutcome, EveryKindHasItsDocumentedCode) {
    // PortUnusable is left out here because its code depends on the error number as well as on the
    // kind; the next test covers it.
    const struct {
        Failure kind;
        int status;
    } cases[] = {
        {Failure::None, 0},
        {Failure::NoPortChosen, 65},
        {Failure::ValuesNotRead, 65},
        {Failure::AdapterMissing, 69},
        {Failure::NoAnswer, 69},
        {Failure::WrongDevice, 76},
        {Failure::NotSetUp, 65},
        {Failure::IdentityRefused, 65},
        {Failure::NotAvailable, 65},
        {Failure::WriteMismatch, 76},
        {Failure::ProgrammingFailed, 65},
        {Failure::ChipErased, 65},
        {Failure::MotorNotStarted, 69},
        {Failure::ValueRefused, 65},
        {Failure::FileRefused, 65},
        {Failure::NotConfirmed, 65},
        {Failure::NotSaved, 73},
        {Failure::Busy, 75},
        {Failure::LineLost, 74},
        {Failure::Interrupted, 130},
    };
    const std::string table(cli::exit_code_table());
    for (const auto& c : cases) {
        CommandOutcome outcome;
        outcome.failure = c.kind;
        const int status = cli::exit_status_of(outcome);
        EXPECT_EQ(status, c.status) << static_cast<int>(c.kind);
        // Builds the start of a table row with the code right-aligned to four columns: 0 gives "
        // 0  ", 65 gives "  65  " and 130 gives " 130  ". The spaces on both sides keep a code
        // from matching inside a longer number.
        const std::string row = (status < 10    ? "   "
                                 : status < 100 ? "  "
                                                : " ") +
                                std::to_string(status) + "  ";
        // This proves that the code has a row, not that the row describes this kind: several kinds
        // share 65 and so find the same row.
        EXPECT_NE(table.find(row), std::string::npos) << status << " is not in the table";
    }
}

TEST(ExitStatusOfOutcome, APortFailureHasTheCodeOfItsReason) {
    // Error number 0, a failure without a known reason, gets the same code as EIO.
    const struct {
        int error_number;
        int status;
    } cases[] = {{EACCES, 77}, {EPERM, 77},  {EBUSY, 75}, {EWOULDBLOCK, 75},
                 {ENOENT, 69}, {ENODEV, 69}, {EIO, 74},   {0, 74}};
    for (const auto& c : cases) {
        CommandOutcome outcome;
        outcome.failure = Failure::PortUnusable;
        // The kind is the same in all cases and only the error number changes, so a different
        // status can come from nothing else.
        outcome.port_error = {"open", c.error_number, "refused"};
        EXPECT_EQ(cli::exit_status_of(outcome), c.status) << c.error_number;
    }
}

// One command of the session on the simulator, its options given as the command line would.
struct SessionRun {
    CommandOutcome outcome;
    // No scenario expects -1, so a status that was never filled in cannot pass for a result.
    int status = -1;
    std::string err;
};

// Runs one command in a fresh environment and returns copies of what it left. The simulator, the
// directory and the streams are declared before the session that is built on them, so they are
// destroyed after it; keep that order.
SessionRun run_session(sim::SimOptions options, cli::CliOptions o) {
    sim::Simulator sim(std::move(options));
    TempDirectory directory;
    std::ostringstream out;
    std::ostringstream err;
    cli::CliEnvironment env{
        .out = out, .err = err, .start_directory = directory.path(), .sets_directory = {}};
    cli::CliSession session(sim.serial(), sim.clock(), err, directory.path(), "");
    // The port is chosen before the command runs, as the scenarios test what happens from there on
    // and none expects NoPortChosen.
    session.choose_port("COM1");
    const int status = cli::run_session_command(o, env, session);
    return {session.outcome(), status, err.str()};
}

// Takes the full-featured preset and replaces just the chip, so a result that differs from the
// sound case is due to the chip.
sim::SimOptions with_chip(sim::ProgrammingChip chip) {
    sim::ControllerConfig config = sim::presets::full_featured();
    config.chip = chip;
    return with_controller(config);
}

cli::CliOptions command_line(const char* command) {
    cli::CliOptions o;
    o.command = command;
    return o;
}

cli::CliOptions lock_rc_setup() {
    cli::CliOptions o = command_line("lock");
    o.rc_setup = true;
    return o;
}

struct Scenario {
    const char* name;
    // A function instead of ready options: the options are built when the test runs, not when the
    // suite is registered, and each run moves its own copy into the simulator.
    std::function<sim::SimOptions()> options;
    cli::CliOptions command;
    Failure kind;
    int status;
};

class OutcomeOnTheSimulator : public testing::TestWithParam<Scenario> {};

TEST_P(OutcomeOnTheSimulator, EndsWithItsKindAndThatKindsCode) {
    const Scenario& s = GetParam();
    const SessionRun run = run_session(s.options(), s.command);
    EXPECT_EQ(run.outcome.failure, s.kind) << run.err;
    // The status is checked apart from the kind, because a right kind could still be returned with
    // the wrong code.
    EXPECT_EQ(run.status, s.status) << run.err;
}

sim::SimOptions sound() {
    return {};
}

// The first member of each scenario becomes part of the test's name through the lambda at the end.
// GoogleTest takes only letters, digits and underscores there, and each name must be unique in the
// suite.
INSTANTIATE_TEST_SUITE_P(
    Cli, OutcomeOnTheSimulator,
    testing::Values(Scenario{"ReadOk", sound, command_line("read"), Failure::None, 0},
                    Scenario{"NoAdapter",
                             [] {
                                 sim::SimOptions o;
                                 o.adapter_present = false;
                                 return o;
                             },
                             command_line("read"), Failure::AdapterMissing, 69},
                    Scenario{"PortCannotOpen",
                             [] {
                                 sim::SimOptions o;
                                 // The expected 74 is what the mapping above gives for EIO and for
                                 // error number 0, not the 77 or 75 of a refused or busy port.
                                 o.port_openable = false;
                                 return o;
                             },
                             command_line("detect"), Failure::PortUnusable, 74},
                    Scenario{"NoController",
                             [] { return with_controller(sim::presets::other_device(0x00)); },
                             command_line("read"), Failure::NoAnswer, 69},
                    Scenario{"OtherDevice",
                             [] { return with_controller(sim::presets::other_device(0xFA)); },
                             command_line("read"), Failure::WrongDevice, 76},
                    Scenario{"NotSetUp", [] { return with_controller(sim::presets::not_set_up()); },
                             command_line("read"), Failure::NotSetUp, 65},
                    Scenario{"NeedsNewerSetup",
                             [] { return with_controller(sim::presets::needs_newer_setup()); },
                             command_line("read"), Failure::IdentityRefused, 65},
                    Scenario{"InfoOk", sound, command_line("info"), Failure::None, 0},
                    Scenario{"InfoOnTheUartLink",
                             [] {
                                 sim::SimOptions o;
                                 // Only the wiring differs from InfoOk, where the same command
                                 // ends with 0.
                                 o.wiring = sim::Wiring::UartLink;
                                 return o;
                             },
                             command_line("info"), Failure::NotAvailable, 65},
                    Scenario{"InfoOfAnErasedChip",
                             [] {
                                 return with_chip({.signature = {0xFF, 0xFF, 0xFF}});
                             },
                             command_line("info"), Failure::ChipErased, 65},
                    Scenario{"LockOnAnOldController",
                             [] { return with_controller(sim::presets::version_1002()); },
                             lock_rc_setup(), Failure::NotAvailable, 65},
                    Scenario{"MeasureWithTheTestProgramAllowed",
                             [] { return with_controller(sim::presets::with_lock_byte(0xFF)); },
                             command_line("measure"), Failure::NotAvailable, 65},
                    Scenario{"MeasureAMotorThatNeverStarts",
                             [] {
                                 // The lock byte differs from the scenario before, which ends with
                                 // NotAvailable: measure must get past that check here to reach
                                 // the motor.
                                 sim::ControllerConfig config = sim::presets::with_lock_byte(0xFD);
                                 config.motor.run = {};
                                 return with_controller(config);
                             },
                             command_line("measure"), Failure::MotorNotStarted, 69}),
    [](const testing::TestParamInfo<Scenario>& info) { return info.param.name; });

}  // namespace
}  // namespace vl::test
