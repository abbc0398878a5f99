// One rule for vlsetup.ports, whoever reads it: the window's port choice, the assignment
// dialog, vlsetup-cli ports, ports --assign and --port COMn. A link, a FIFO, a file beyond the
// read bound and a file with a line the program ignores each make every one of them agree:
// the window and the CLI open nothing through such a file and name the problem, the listing
// and the dialog show the same device, and the writer refuses what it cannot rewrite whole.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/port_assignment.h"
#include "app/port_choice.h"
#include "headless/scripted_desktop.h"
#include "posix/port_inventory.h"
#include "posix/port_map.h"
#include "posix/posix_serial_device.h"
#include "resources/ids.h"
#include "tests/cli/cli_rig.h"
#include "tests/posix/device_fixtures.h"
#include "tests/support/still_clock.h"

namespace vl::test {
namespace {

enum class Fixture { Link, Fifo, BeyondTheBound, IgnoredLine };

struct RuleCase {
    const char* what;
    Fixture fixture;
    bool listed_from_file;  // COM5 is listed on the device the file names, not its default
    bool writable;          // an assignment rewrites the file
    std::string problem;    // what vlsetup-cli says on stderr, after the file's path
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.what;
}

// Comment lines of at least size bytes.
std::string comments(std::size_t size) {
    std::string text;
    while (text.size() < size) {
        text += "# " + std::string(61, '-') + "\n";
    }
    return text;
}

class PortsFileRule : public testing::TestWithParam<RuleCase> {
  protected:
    PortsFileRule() {
        // The device the file moves COM5 to: a pty, which opens for real if anyone uses it.
        const std::string mapping = "COM5 " + pty.slave_path() + "\n";
        const std::string path = rig.path("vlsetup.ports");
        switch (GetParam().fixture) {
            case Fixture::Link:
                elsewhere.write_file("ports", mapping);
                std::filesystem::create_symlink(elsewhere.path() + "/ports", path);
                break;
            case Fixture::Fifo:
                EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                break;
            case Fixture::BeyondTheBound:
                rig.directory.write_file("vlsetup.ports",
                                         comments(posix::kPortsFileReadLimit + 8000) + mapping);
                break;
            case Fixture::IgnoredLine:
                rig.directory.write_file("vlsetup.ports", mapping + "COM9 /dev/x\x1b[2J\n");
                break;
        }
    }

    // The device COM5 is listed on.
    std::string listed_device() const {
        return GetParam().listed_from_file ? pty.slave_path() : "/dev/ttyS4";
    }
    std::string problem_line() const {
        return rig.path("vlsetup.ports") + GetParam().problem + "\n";
    }

    PtyPort pty;
    TempDirectory elsewhere;
    CliRig rig;
    const DeviceTree tree;
    posix::PosixPortInventory inventory{rig.directory.path(), tree.paths};
    StillClock clock;
    headless::ScriptedDesktop desktop;
};

TEST_P(PortsFileRule, TheWindowsPortChoiceOpensNothingAndNamesTheProblem) {
    ASSERT_TRUE(pty.ok());
    posix::PosixSerialDevice serial(rig.directory.path());
    ProgramState state(serial, clock, desktop, rig.directory.path());
    state.port_inventory = &inventory;
    headless::HeadlessForm form(ids::kMainDialog);
    state.main_window = state.current_window = &form;
    select_serial_port(state, form, 5);
    EXPECT_FALSE(serial.is_open());
    ASSERT_EQ(desktop.messages().size(), 1u);
    const headless::RecordedMessage& box = desktop.messages()[0];
    EXPECT_EQ(box.text, "COM-Init-Error!");
    EXPECT_TRUE(
        box.detail.starts_with("Die Datei vlsetup.ports ist fehlerhaft; über sie öffnet "
                               "das Programm keinen Port.\n"))
        << box.detail;
    EXPECT_NE(box.detail.find("Systemmeldung: vlsetup.ports: " + rig.path("vlsetup.ports")),
              std::string::npos)
        << box.detail;
}

TEST_P(PortsFileRule, TheCommandLineRefusesAComNameAndListsWhatTheDialogShows) {
    // On COM1, which the file does not even name: a file that is not usable opens no COM name.
    const CliRun command = rig.run({"detect"});
    EXPECT_EQ(command.status, 78);
    EXPECT_EQ(command.err, problem_line());
    EXPECT_TRUE(rig.sim.controller().command_log().empty()) << "no port was opened";

    const CliRun listing = rig.run({"ports"});
    EXPECT_EQ(listing.status, 78);
    EXPECT_EQ(listing.err, problem_line());
    EXPECT_NE(listing.out.find("COM5  " + listed_device()), std::string::npos) << listing.out;

    desktop.queue_dialog_script(ids::kPortAssignDialog, [&](headless::HeadlessForm& dialog) {
        EXPECT_TRUE(dialog.item_text(ids::kPortDeviceCom1 + 4).starts_with(listed_device()))
            << dialog.item_text(ids::kPortDeviceCom1 + 4);
    });
    ProgramState state(rig.sim.serial(), clock, desktop, rig.directory.path());
    state.port_inventory = &inventory;
    headless::HeadlessForm main_window(ids::kMainDialog);
    open_port_assignment(state, main_window);
    EXPECT_EQ(desktop.dialogs_run(), std::vector<int>{ids::kPortAssignDialog});
}

TEST_P(PortsFileRule, TheDialogAndTheCommandLineRewriteTheFileAlikeOrRefuseAlike) {
    const std::string adapter = tree.paths.serial_by_id + "/" + DeviceTree::kFtdi;
    desktop.queue_dialog_script(ids::kPortAssignDialog, [&](headless::HeadlessForm& dialog) {
        dialog.select_entry(ids::kPortNameList, 4);
        dialog.select_entry(ids::kAdapterList, 1);
        dialog.click(ids::kAssignButton);
    });
    ProgramState state(rig.sim.serial(), clock, desktop, rig.directory.path());
    state.port_inventory = &inventory;
    headless::HeadlessForm main_window(ids::kMainDialog);
    open_port_assignment(state, main_window);
    const CliRun assigned = rig.run({"ports", "--assign", "COM6", "/dev/ttyUSB1"});
    if (GetParam().writable) {
        EXPECT_TRUE(desktop.messages().empty());
        EXPECT_EQ(assigned.status, 0) << assigned.err;
        EXPECT_EQ(posix::load_port_map(rig.directory.path()),
                  (posix::PortMap{{"COM5", adapter}, {"COM6", "/dev/ttyUSB1"}}));
    } else {
        ASSERT_EQ(desktop.messages().size(), 1u);
        EXPECT_EQ(desktop.messages()[0].text, "Kann vlsetup.ports nicht schreiben.");
        EXPECT_EQ(assigned.status, 78) << assigned.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PortsFileRule,
    testing::Values(
        RuleCase{"link", Fixture::Link, false, false,
                 ": not a readable regular file; the default ports apply"},
        RuleCase{"fifo", Fixture::Fifo, false, false,
                 ": not a readable regular file; the default ports apply"},
        RuleCase{"beyond_the_bound", Fixture::BeyondTheBound, false, false,
                 ":1025: beyond 64 KiB; the rest of the file is ignored"},
        // Shown with its escape sequence written out, so that it cannot clear the terminal.
        RuleCase{"ignored_line", Fixture::IgnoredLine, true, true,
                 ":2: line ignored: COM9 /dev/x\\x1b[2J"}),
    [](const auto& info) { return std::string(info.param.what); });

// The port saved in vlsetup.cfg, read by vlsetup-cli without --port as the window reads the
// file: a link in its place is not followed to another file's port, and a FIFO there is not
// waited for. Run in a child process, so that a read that waits fails the test instead of
// hanging it.
TEST(SavedPort, ALinkOrAFifoInTheSettingsFilesPlaceIsNamedAndNotRead) {
    struct Case {
        const char* what;
        void (*prepare)(const std::string& directory, const std::string& elsewhere);
        const char* reason;
    };
    const Case cases[] = {
        {"link",
         [](const std::string& directory, const std::string& elsewhere) {
             std::filesystem::create_symlink(elsewhere + "/cfg", directory + "/vlsetup.cfg");
         },
         "a symbolic link"},
        {"fifo",
         [](const std::string& directory, const std::string&) {
             ::mkfifo((directory + "/vlsetup.cfg").c_str(), 0600);
         },
         "a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory directory;
        TempDirectory elsewhere;
        elsewhere.write_file("cfg", "COM7");
        c.prepare(directory.path(), elsewhere.path());
        TempDirectory output;
        const std::string err_path = output.path() + "/err";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(10);
            sim::Simulator sim;
            std::ostringstream out;
            std::ofstream err(err_path);
            cli::CliEnvironment env{.out = out,
                                    .err = err,
                                    .start_directory = directory.path(),
                                    .sets_directory = "",
                                    .serial = &sim.serial(),
                                    .clock = &sim.clock()};
            const int status = cli::run_cli({"detect"}, env);
            err.flush();
            ::_exit(status);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the run waited for the settings file";
        EXPECT_EQ(WEXITSTATUS(status), 64);
        const std::string err = file_text(err_path);
        EXPECT_TRUE(err.starts_with("vlsetup-cli: " + directory.path() +
                                    "/vlsetup.cfg: " + c.reason +
                                    "; it is not read\n"
                                    "vlsetup-cli: no usable port: "))
            << err;
    }
}

// One rule for a device path wherever one is given: absolute, without blanks or control
// characters. Such a path is refused as a bad argument, shown escaped, and nothing is written.
TEST(DevicePath, AControlCharacterIsABadArgumentEverywhere) {
    CliRig rig;
    const CliRun assigned = rig.run({"ports", "--assign", "COM1", "/dev/tty\x01x"});
    EXPECT_EQ(assigned.status, 64);
    EXPECT_EQ(assigned.err,
              "vlsetup-cli: ports --assign: \"/dev/tty\\x01x\" is no absolute path without "
              "blanks or control characters\n");
    EXPECT_FALSE(std::filesystem::exists(rig.path("vlsetup.ports")));
    std::ostringstream out;
    std::ostringstream err;
    cli::CliEnvironment env{.out = out,
                            .err = err,
                            .start_directory = rig.directory.path(),
                            .sets_directory = "",
                            .serial = &rig.sim.serial(),
                            .clock = &rig.sim.clock()};
    EXPECT_EQ(cli::run_cli({"--port", "/dev/tty\x01x", "detect"}, env), 64);
    EXPECT_TRUE(rig.sim.controller().command_log().empty()) << "no port was opened";
}

}  // namespace
}  // namespace vl::test
