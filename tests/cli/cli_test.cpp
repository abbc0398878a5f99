// vlsetup-cli in-process on the simulator: the exit status of every kind of failure, and the
// set commands: a dry run sends no write, a saved set written back leaves the controller as it
// was, diff tells equal from different, a refused set names its field.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/kept_sets.h"
#include "cli/cli_output.h"
#include "core/program_version.h"
#include "params/param_set_form.h"
#include "sim/controller_presets.h"
#include "tests/cli/cli_rig.h"
#include "tests/controller/settings_fixture.h"
#include "tests/params/pulled_adapter.h"

namespace vl::test {
namespace {

// One row of the table: the simulator to run on, the command, the reason a port refuses to open,
// and the status and first error line that must follow. The fields are filled by position, so
// their order matters to every row below.
struct StatusCase {
    const char* name;
    std::function<sim::SimOptions()> options;
    std::function<void(ParamSet&)> change_set;  // for a write; nullptr: the command is read
    int refusing_errno;                         // 0: the port opens
    int status;
    const char* first_error_line;  // what the first line on stderr holds; nullptr: stderr empty
};

// A named function, so that rows with nothing special about their simulator can put it in the
// options field.
sim::SimOptions defaults() {
    return {};
}

class ExitStatus : public testing::TestWithParam<StatusCase> {};

// The row's change_set picks the command: an empty std::function runs a read, anything else a
// write of the changed set. That is why WriteToAnotherFamily passes a lambda that does nothing: it
// wants a write of the set just as it was read.
TEST_P(ExitStatus, TellsTheKindOfFailure) {
    const StatusCase& c = GetParam();
    // The set to write is read from a sound controller first.
    CliRig source;
    // Taken from a second rig because the one under test may have no adapter, no controller or a
    // port that does not open. Read rows take the set too and leave it unused.
    ParamSet set = source.read_set();
    CliRig rig(c.options());
    // Built for every row but put in the port's place only when there is an error number. The rig
    // keeps a plain pointer to it, so it has to live until the run is over.
    RefusingPort refusing(rig.sim.serial(), c.refusing_errno);
    if (c.refusing_errno != 0) {
        rig.port = &refusing;
    }
    CliRun run;
    if (c.change_set) {
        c.change_set(set);
        run = rig.run({"write", rig.save("set.json", set)});
    } else {
        run = rig.run({"read"});
    }
    EXPECT_EQ(run.status, c.status) << run.err;
    // nullptr demands complete silence on stderr, which is stricter than an empty string would be:
    // that one is found in any line.
    if (c.first_error_line == nullptr) {
        EXPECT_EQ(run.err, "") << "no box and no note";
    } else {
        const std::string first_line = run.err.substr(0, run.err.find('\n'));
        // Searched for anywhere in the line, since what a write tells can begin with the path of
        // the set file, which differs from run to run.
        EXPECT_NE(first_line.find(c.first_error_line), std::string::npos) << first_line;
    }
    // A successful run is not held to any particular output here; the tests further down look at
    // that.
    if (c.status != 0) {
        EXPECT_EQ(run.out, "") << "no data after a failure";
    }
}

// The rows with an errno all show the same COM-Init-Error box, so the status alone tells them
// apart: EACCES and EPERM give 77, EBUSY and EWOULDBLOCK 75, ENOENT and ENODEV 69. A simulated
// port that just does not open gives 74. The last argument names each test after its row, so names
// must be unique and valid in an identifier.
INSTANTIATE_TEST_SUITE_P(
    Cli, ExitStatus,
    testing::Values(
        StatusCase{"ReadOk", defaults, nullptr, 0, 0, nullptr},
        StatusCase{"NoAdapter",
                   [] {
                       sim::SimOptions o;
                       o.adapter_present = false;
                       return o;
                   },
                   nullptr, 0, 69, "Error: No Adaptor found at COM1"},
        StatusCase{"NoController", [] { return with_controller(sim::presets::other_device(0x00)); },
                   nullptr, 0, 69, "ERROR!: Keine Verbindung!"},
        StatusCase{"OtherDevice", [] { return with_controller(sim::presets::other_device(0xFA)); },
                   nullptr, 0, 76, "ERROR!: falsches Gerät!"},
        StatusCase{"NotSetUp", [] { return with_controller(sim::presets::not_set_up()); }, nullptr,
                   0, 65, "Error: Erst nach Setup mit Fernsteuerung verfügbar!"},
        StatusCase{"PortCannotOpen",
                   [] {
                       sim::SimOptions o;
                       o.port_openable = false;
                       return o;
                   },
                   nullptr, 0, 74, "Error: COM-Init-Error!"},
        StatusCase{"NoPermission", defaults, nullptr, EACCES, 77, "Error: COM-Init-Error!"},
        StatusCase{"NotPermitted", defaults, nullptr, EPERM, 77, "Error: COM-Init-Error!"},
        StatusCase{"HeldElsewhere", defaults, nullptr, EBUSY, 75, "Error: COM-Init-Error!"},
        StatusCase{"NoSuchPort", defaults, nullptr, ENOENT, 69, "Error: COM-Init-Error!"},
        StatusCase{"NoSuchDevice", defaults, nullptr, ENODEV, 69, "Error: COM-Init-Error!"},
        StatusCase{"LockedByAnother", defaults, nullptr, EWOULDBLOCK, 75, "Error: COM-Init-Error!"},
        StatusCase{"WriteOk", defaults, [](ParamSet& s) { s.control_speed = 30; }, 0, 0,
                   "set.json written"},
        StatusCase{"WriteMismatch",
                   [] {
                       // Cell 14 takes control_speed, the value this row changes to 30, so the
                       // stuck cell is one that the write has to alter.
                       sim::ControllerConfig config = sim::presets::full_featured();
                       config.faults.stuck_cell = 14;
                       return with_controller(config);
                   },
                   [](ParamSet& s) { s.control_speed = 30; }, 0, 76, "Error!: Schreibfehler!"},
        StatusCase{"WriteCheckRefuses", defaults, [](ParamSet& s) { s.control_speed = 60; }, 0, 65,
                   "Error!: Softanlauf 1 - 50!"},
        StatusCase{"WriteToAnotherFamily",
                   [] { return with_controller(sim::presets::family_3000()); }, [](ParamSet&) {}, 0,
                   65,
                   "controller: read from a controller of family 0x1000, this one is of family "
                   "0x3000 (--force writes it anyway)"}),
    [](const testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

// All rows run on one rig, so the empty command log at the end speaks for every one of them. The
// rig adds --port COM1 where a row names no port, so the row without arguments still reaches the
// parser with an option but no command.
TEST(Cli, FailuresBeforeTheControllerHaveTheirOwnStatus) {
    CliRig rig;
    const std::string missing = rig.path("missing.json");
    struct Case {
        std::vector<std::string> args;
        int status;
        // Compared as the beginning of stderr. An empty text fits anything, which leaves the
        // missing files checked by status alone; the row that ends in a line break also fixes
        // where its message stops.
        std::string first_error_line;
    } cases[] = {
        {{"frobnicate"}, 64, "vlsetup-cli: unknown command 'frobnicate'"},
        {{"--json", "frobnicate"}, 64, "vlsetup-cli: unknown command 'frobnicate'"},
        {{}, 64, "vlsetup-cli: A subcommand is required"},
        {{"write"}, 64, "vlsetup-cli: FILE is required"},
        {{"read", "--bogus"}, 64, "vlsetup-cli: The following argument was not expected: --bogus"},
        {{"lock"}, 64, "vlsetup-cli: lock needs --rc-setup and/or --test-program"},
        {{"--port", "LPT1", "read"}, 64, "vlsetup-cli: no usable port"},
        {{"write", missing}, 66, ""},
        {{"diff", missing}, 66, ""},
        {{"read", "-o", rig.path("no/such/dir/set.json")},
         73,
         "cannot save the set: " + rig.path("no/such/dir/") + " is no directory"},
        // A clear range, and no count of windows that overflows.
        {{"measure", "--seconds", "0"},
         64,
         "vlsetup-cli: --seconds: Value 0 not in range 1 to 86400"},
        {{"measure", "--seconds", "-5"}, 64, "vlsetup-cli: --seconds: Value -5 not in range 1 to"},
        {{"measure", "--seconds", "abc"},
         64,
         "vlsetup-cli: --seconds: Value abc not in range 1 to"},
        {{"measure", "--seconds", "2147483647"},
         64,
         "vlsetup-cli: --seconds: Value 2147483647 not in range 1 to 86400\n"},
    };
    for (const Case& c : cases) {
        const CliRun run = rig.run(c.args);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args) << ": " << run.err;
        EXPECT_TRUE(run.err.starts_with(c.first_error_line)) << run.err;
        // A wrong command line says where to read more, on the line after what is wrong.
        EXPECT_EQ(run.err.find("\nRun with --help for more information.\n") != std::string::npos,
                  c.status == 64)
            << run.err;
    }
    // Each is refused before the controller is asked anything, a Read's output place too.
    EXPECT_EQ(rig.sim.controller().command_log_text(), "");
}

// Asked for alone and after a command. Either way stdout has exactly the one version line, so
// scripts can compare it whole.
TEST(Cli, VersionIsTheProgramsAndNeedsNoCommand) {
    CliRig rig;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, std::vector<std::string>{"read", "--version"}}) {
        const CliRun run = rig.run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out,
                  "vlsetup-cli (Varlo-Tork4 Setup) " + std::string(kProgramVersion) + "\n");
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(rig.writes_logged(), 0);
}

// An SPI Read whose adapter is pulled out saves no backup of zeros and keeps no set.
TEST(Cli, AReadThatLosesTheAdapterSavesNothing) {
    // The pulled port wraps the rig's own simulator and takes its place as the port, so it must be
    // declared after the rig and stay alive during the run.
    CliRig rig;
    AdapterLostAfterReads pulled(rig.sim, 12, AdapterLoss::PulledOut);
    rig.port = &pulled;
    const CliRun run = rig.run({"read", "-o", rig.path("backup.json")});
    EXPECT_EQ(run.status, 69) << run.err;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "ERROR!: Keine Verbindung!");
    // A read could leave a set in two places, the file named by -o and the rig's directory of kept
    // sets, so both are checked.
    EXPECT_FALSE(std::filesystem::exists(rig.path("backup.json")));
    EXPECT_TRUE(list_kept_sets(rig.sets_directory()).empty());
}

// An empty --port is a wrong command line, never the port the settings file names.
TEST(Cli, AnEmptyPortIsRefused) {
    CliRig rig;
    // The settings file names a usable port on purpose: if an empty name counted as no name, the
    // run could fall back to COM1 and succeed. The rig does not add its own port either, because
    // it finds --port among the arguments.
    rig.directory.write_file("vlsetup.cfg", settings_bytes("COM1", " 2", "1.00"));
    const CliRun run = rig.run({"--port", "", "detect"});
    EXPECT_EQ(run.status, 64) << run.err;
    EXPECT_TRUE(run.err.starts_with("vlsetup-cli: --port: an empty name")) << run.err;
    EXPECT_TRUE(rig.sim.controller().command_log().empty());
}

TEST(Cli, HelpOfEveryCommandListsTheExitCodes) {
    CliRig rig;
    // write without a FILE and lock without a choice are usage errors with status 64, yet with
    // --help they must end with 0: the help comes before the check for what a command needs.
    for (const char* command : {"ports", "detect", "read", "write", "diff", "lock", "unlock",
                                "info", "update", "measure", "sets"}) {
        const CliRun run = rig.run({command, "--help"});
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_NE(run.out.find("  77  no permission for the port"), std::string::npos) << command;
    }
}

// The key named is the one in the JSON file, which can differ from the member in the code: stop_ms
// is told as stop_pulse_ms. The second case leaves its box text empty, so for it only the status
// and the key are tested.
TEST(Cli, ARefusedValueIsNamedByItsKeyInTheSet) {
    CliRig rig;
    struct Case {
        std::function<void(ParamSet&)> change;
        const char* box;
        const char* key;
    };
    const Case cases[] = {
        {[](ParamSet& s) { s.control_speed = 60; }, "Error!: Softanlauf 1 - 50!", "control_speed"},
        {[](ParamSet& s) { s.stop_ms = s.full_speed_ms; }, "", "stop_pulse_ms"},
    };
    for (const Case& c : cases) {
        // Read anew for each case, so the value spoiled by the case before is not carried along
        // and cannot be the one refused.
        ParamSet set = rig.read_set();
        c.change(set);
        const CliRun run = rig.run({"write", rig.save("set.json", set)});
        EXPECT_EQ(run.status, 65) << run.err;
        EXPECT_NE(run.err.find(c.box), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(rig.path("set.json") + ": the value refused is " + c.key + "\n"),
                  std::string::npos)
            << run.err;
    }
    EXPECT_EQ(rig.writes_logged(), 0);
}

// Walks the control numbers 1000 to 1299 and skips those without a key. A key must stand at the
// top level of the document, as contains() does not look into nested objects.
TEST(Cli, EveryKeyAControlNamesIsOneOfTheSetFile) {
    const auto keys = nlohmann::json::parse(param_set_json(ParamSet{}));
    int named = 0;
    for (int control = 1000; control < 1300; ++control) {
        if (const auto key = param_set_key_of_control(control)) {
            EXPECT_TRUE(keys.contains(std::string(*key))) << *key;
            ++named;
        }
    }
    // Without a lower bound the test would pass even if no control had a key at all.
    EXPECT_GE(named, 5);
}

TEST(Cli, DryRunShowsWhatWouldChangeAndTheCellsUnderIt) {
    CliRig rig;
    const ParamSet held = rig.read_set();
    const std::string same = rig.save("same.json", held);
    const CliRun unchanged = rig.run({"write", "--dry-run", same});
    ASSERT_EQ(unchanged.status, 0) << unchanged.err;
    EXPECT_EQ(unchanged.out, "nothing would change\n");

    ParamSet set = held;
    // With the simulator's default controller this goes from 20 to 23. Cell 14 stores the number
    // unchanged, so the field line and the cell line show the same step, once in decimal and once
    // as hex bytes.
    set.control_speed = held.control_speed + 3;
    const std::string changed = rig.save("changed.json", set);
    const uint8_t before = rig.sim.controller().cell(14);
    const CliRun run = rig.run({"write", "--dry-run", changed});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "control_speed: " + std::to_string(held.control_speed) + " → " +
                           std::to_string(set.control_speed) +
                           "\n  cell 14: " + cli::hex_byte(before) + " → " +
                           cli::hex_byte(static_cast<unsigned>(set.control_speed)) + "\n");
    // The same dry run as JSON has to tell the same change with plain numbers, the cell's byte
    // included.
    const auto shown =
        nlohmann::json::parse(rig.run({"--json", "write", "--dry-run", changed}).out);
    EXPECT_EQ(shown["changes"], (nlohmann::json::array({{{"field", "control_speed"},
                                                         {"controller", held.control_speed},
                                                         {"set", set.control_speed}}})));
    EXPECT_EQ(shown["changed_cells"],
              (nlohmann::json::array(
                  {{{"address", 14}, {"controller", before}, {"byte", set.control_speed}}})));
    // Counts from the creation of the rig, so it covers the read and all three dry runs.
    EXPECT_EQ(rig.writes_logged(), 0);
}

TEST(Cli, DryRunShowsTheCellsAndSendsNoWrite) {
    CliRig rig;
    ParamSet set = rig.read_set();
    set.control_speed = 33;
    set.rpm_control = false;
    const std::string file = rig.save("set.json", set);
    // Kept to compare the whole memory afterwards: the log shows that no write was sent, the cells
    // that nothing changed by another way.
    const auto cells_before = rig.sim.controller().cells();
    const CliRun run = rig.run({"--json", "write", "--dry-run", file});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(rig.writes_logged(), 0) << rig.sim.controller().command_log_text();
    EXPECT_EQ(rig.sim.controller().cells(), cells_before);

    const auto shown = nlohmann::json::parse(run.out);
    const auto& cells = shown["cells"];
    ASSERT_EQ(cells.size(), 22u) << run.out;  // every cell Write stores on this controller
    // The cells come in an order of their own and not by address: place 7 is address 27 and place
    // 11 is address 14. A change of that order breaks these lines. 3799 is 14 * 256 + 215, so 0x0E
    // is its high byte.
    EXPECT_EQ(cells[0], (nlohmann::json{{"address", 9}, {"byte", 0x0E}}));   // 1.90 ms: 3799
    EXPECT_EQ(cells[7], (nlohmann::json{{"address", 27}, {"byte", 0xFF}}));  // governor off
    // control_speed goes into its cell as it is, 33 for 33.
    EXPECT_EQ(cells[11], (nlohmann::json{{"address", 14}, {"byte", 33}}));
}

TEST(Cli, ASavedSetWrittenBackLeavesTheControllerAsItWas) {
    CliRig rig;
    const auto cells_before = rig.sim.controller().cells();
    ASSERT_EQ(rig.run({"read", "-o", rig.path("backup.json")}).status, 0);
    // Emptied so that the count below belongs to the write alone.
    rig.sim.controller().clear_command_log();
    const CliRun run = rig.run({"write", rig.path("backup.json")});
    ASSERT_EQ(run.status, 0) << run.err;
    // All 22 cells are sent although each already holds its value, so a write does not skip what
    // is equal.
    EXPECT_EQ(rig.writes_logged(), 22) << "the whole set went to the controller";
    EXPECT_EQ(rig.sim.controller().cells(), cells_before);
}

TEST(Cli, ASetRestoresAChangedController) {
    CliRig rig;
    ASSERT_EQ(rig.run({"read", "-o", rig.path("backup.json")}).status, 0);
    // Must be taken before the two cells are changed, as it is what the restored controller is
    // compared with.
    const auto cells_before = rig.sim.controller().cells();
    rig.sim.controller().set_cell(14, 44);  // control speed changed elsewhere
    // The cell is one above the index that diff shows: 3 here appears as index 2.
    rig.sim.controller().set_cell(26, 3);   // signal tolerance high
    EXPECT_EQ(rig.run({"diff", rig.path("backup.json")}).out,
              "control_speed: file 20, controller 44\n"
              "signal_tolerance: file {\"index\":1,\"text\":\"mittel\"}, controller "
              "{\"index\":2,\"text\":\"hoch (für Helis)\"}\n");
    ASSERT_EQ(rig.run({"write", rig.path("backup.json")}).status, 0);
    EXPECT_EQ(rig.sim.controller().cells(), cells_before);
    const CliRun equal = rig.run({"diff", rig.path("backup.json")});
    EXPECT_EQ(equal.status, 0);
    EXPECT_EQ(equal.out, "");
}

// Status 1 means that the sets differ and is no failure: the JSON document is written on stdout in
// both cases.
TEST(Cli, DiffTellsEqualFromDifferent) {
    CliRig rig;
    ParamSet set = rig.read_set();
    const std::string same = rig.save("same.json", set);
    // The controller keeps its 25, so this is the single difference, with 7 on the file's side.
    set.startup_power = 7;
    const std::string other = rig.save("other.json", set);

    const CliRun equal = rig.run({"--json", "diff", same});
    EXPECT_EQ(equal.status, 0);
    EXPECT_EQ(nlohmann::json::parse(equal.out)["equal"], true);
    const CliRun differs = rig.run({"--json", "diff", other});
    EXPECT_EQ(differs.status, 1);
    EXPECT_EQ(
        nlohmann::json::parse(differs.out)["differences"],
        nlohmann::json::parse(R"([{"field": "startup_power", "file": 7, "controller": 25}])"));
    EXPECT_EQ(rig.writes_logged(), 0);
}

TEST(Cli, ARefusedSetNamesItsFieldAndNothingIsSent) {
    CliRig rig;
    // Valid JSON with the right outline but an empty controller object, so the refusal comes from
    // the check of the fields and can name the first one missing by its path.
    rig.directory.write_file("bad.json", "{\"format\": 1, \"controller\": {}}");
    const std::string bad = rig.path("bad.json");
    const CliRun run = rig.run({"write", bad});
    EXPECT_EQ(run.status, 65);
    EXPECT_EQ(run.err, bad + ": controller.version: missing\n");
    EXPECT_TRUE(rig.sim.controller().command_log().empty()) << "refused before the port opens";
}

// Without --force the same pairing ends with 65, as the table above has it. Here the final status
// is left open, and the writes in the log prove that the family check was passed.
TEST(Cli, ASetOfAnotherFamilyIsWrittenWhenForced) {
    CliRig source;
    const ParamSet set = source.read_set();
    CliRig rig(with_controller(sim::presets::family_3000()));
    const CliRun run = rig.run({"write", "--force", rig.save("set.json", set)});
    // Forced past the family, the set meets Write's own checks: this controller's clock and
    // feature set take the rest.
    EXPECT_NE(run.status, 65) << run.err;
    EXPECT_GT(rig.writes_logged(), 0) << run.err;
}

// Cell 13 has a bit for each lock, and a cleared bit means locked. Locking the test program clears
// bit 1, 0xFF to 0xFD; locking the rc setup then clears bit 0, 0xFD to 0xFC, and leaves the first
// lock in place. Unlocking both sets the two bits again.
TEST(Cli, LockAndUnlockChangeOnlyTheChosenLock) {
    CliRig rig(with_controller(sim::presets::with_lock_byte(0xFF)));
    const CliRun locked = rig.run({"--json", "lock", "--test-program"});
    ASSERT_EQ(locked.status, 0) << locked.err;
    EXPECT_EQ(rig.sim.controller().cell(13), 0xFD);
    EXPECT_EQ(nlohmann::json::parse(locked.out),
              nlohmann::json::parse(R"({"rc_setup_locked": false, "test_program_locked": true})"));
    ASSERT_EQ(rig.run({"lock", "--rc-setup"}).status, 0);
    EXPECT_EQ(rig.sim.controller().cell(13), 0xFC);
    const CliRun unlocked = rig.run({"unlock", "--rc-setup", "--test-program"});
    ASSERT_EQ(unlocked.status, 0) << unlocked.err;
    EXPECT_EQ(unlocked.out, "rc setup: allowed\ntest program: allowed\n");
    EXPECT_EQ(rig.sim.controller().cell(13), 0xFF);
}

TEST(Cli, LockOnAControllerTooOldIsRefused) {
    CliRig rig(with_controller(sim::presets::version_1002()));
    const CliRun run = rig.run({"lock", "--rc-setup"});
    EXPECT_EQ(run.status, 65);
    // Compared whole, so no further line may follow the box.
    EXPECT_EQ(run.err, "ERROR!: Funktion bei dieser Controllerversion nicht verfügbar!\n");
    EXPECT_EQ(rig.writes_logged(), 0);
}

TEST(Cli, DetectNamesLinkAndController) {
    CliRig rig;
    const CliRun run = rig.run({"--json", "detect"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The numbers and the version text must agree: 4113 is 0x1011, shown as 10.11, and the type
    // bits 31 are 0x1F, shown as the ending -1F.
    EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::parse(R"({
        "adapter": true, "link": "SPI", "device_code": "FC", "version": "V 10.11-1F",
        "version_word": 4113, "type_bits": 31, "accepted": true})"));

    // A controller that answers but is not accepted ends detect with 65, and the reason is told on
    // stderr after the command's name.
    CliRig old(with_controller(sim::presets::needs_newer_setup()));
    const CliRun refused = old.run({"detect"});
    EXPECT_EQ(refused.status, 65);
    EXPECT_EQ(refused.err, "detect: Bitte aktuelles Setup-Programm downloaden!\n");
}

}  // namespace
}  // namespace vl::test

namespace vl::test {
namespace {

TEST(Cli, ASetIsNeverSavedThroughALink) {
    CliRig rig;
    TempDirectory elsewhere;
    elsewhere.write_file("target", "mine\n");
    // The target is an existing file in another directory, so a save that followed the link would
    // overwrite something outside the place named.
    std::filesystem::create_symlink(elsewhere.path() + "/target", rig.path("set.json"));
    const CliRun run = rig.run({"read", "-o", rig.path("set.json")});
    EXPECT_EQ(run.status, 73);
    EXPECT_EQ(run.err, "cannot save the set: " + rig.path("set.json") + ": not a regular file\n");
    std::ifstream target(elsewhere.path() + "/target");
    std::string text;
    std::getline(target, text);
    // The target still has its text, so the refusal came before anything was written through the
    // link.
    EXPECT_EQ(text, "mine");
}

}  // namespace
}  // namespace vl::test
