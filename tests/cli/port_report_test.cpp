// `vlsetup-cli ports`: what stands behind each COM name, and --assign changing one line of
// vlsetup.ports, never through a link.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/cli/cli_rig.h"

namespace vl::test {
namespace {

// Runs the ports command over a vlsetup.ports file in a temporary directory and checks the report,
// the exit status and the file's text afterwards. A report joins the lines of that file with what
// the system knows of each device; pseudo terminals and a hand-built system tree stand in for real
// adapters. With --assign the file is changed instead, and it must come out either complete or
// untouched. Lines that cannot be used end a command with 78.
TEST(Ports, ReportsEachPortsDevice) {
    CliRig rig;
    PtyPort pty;
    ASSERT_TRUE(pty.ok());
    rig.directory.write_file("vlsetup.ports",
                             "COM5 " + pty.slave_path() + "\nCOM6 /dev/no-such-port\n");
    const CliRun run = rig.run({"--json", "ports"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto ports = nlohmann::json::parse(run.out)["ports"];
    // All eight COM names are reported, although the file has lines for two of them.
    ASSERT_EQ(ports.size(), 8u);
    // A port without a line of its own falls back to its default device and says so in
    // from_ports_file.
    EXPECT_EQ(ports[0]["device"], "/dev/ttyS0");
    EXPECT_EQ(ports[0]["from_ports_file"], false);
    // The whole object is compared, so a key that is added, renamed or dropped fails here as well.
    EXPECT_EQ(ports[4], (nlohmann::json{{"port", "COM5"},
                                        {"device", pty.slave_path()},
                                        {"from_ports_file", true},
                                        {"exists", true},
                                        {"by_id", nullptr},
                                        {"usb", nullptr},
                                        {"may_open", true},
                                        {"held_by", nullptr}}));
    // A device that is not there is still reported, and the command still ends with 0.
    EXPECT_EQ(ports[5]["exists"], false);
}

TEST(Ports, FindsTheUsbAdapterAndTheStableName) {
    // A system tree as the kernel shows a USB serial adapter: the terminal's device link leads
    // into the USB device's directory, whose parent carries the numbers and names.
    TempDirectory root;
    PtyPort pty;
    ASSERT_TRUE(pty.ok());
    namespace fs = std::filesystem;
    // The system tree is searched by the last part of the device path: /dev/pts/3 is looked up as
    // "3".
    const std::string tty = fs::path(pty.slave_path()).filename().string();
    const fs::path usb = fs::path(root.path()) / "devices/usb1/1-1";
    fs::create_directories(usb / "1-1:1.0");
    // Each stream is a temporary and closes at the end of its line, so the files are complete
    // before the report reads them. The line breaks are part of the files but must not show up in
    // the report.
    std::ofstream(usb / "idVendor") << "0403\n";
    std::ofstream(usb / "idProduct") << "6001\n";
    std::ofstream(usb / "manufacturer") << "FTDI\n";
    std::ofstream(usb / "product") << "FT232R USB UART\n";
    fs::create_directories(fs::path(root.path()) / "class/tty" / tty);
    // The link leads to the interface directory, which has no numbers or names in it; the report
    // has to go up one level to find them.
    fs::create_directory_symlink(usb / "1-1:1.0",
                                 fs::path(root.path()) / "class/tty" / tty / "device");
    fs::create_directories(fs::path(root.path()) / "by-id");
    const fs::path stable = fs::path(root.path()) / "by-id/usb-FTDI_FT232R_A1-if00-port0";
    fs::create_symlink(pty.slave_path(), stable);

    root.write_file("vlsetup.ports", "COM2 " + pty.slave_path() + "\n");
    // Called directly so that the test can pass its own paths; /proc remains the real one.
    const auto moved = cli::report_ports(
        root.path(), posix::SystemPaths{.serial_by_id = root.path() + "/by-id",
                                        .sys_class_tty = root.path() + "/class/tty",
                                        .proc = "/proc"});
    // COM2 has index 1, as the list starts with COM1.
    EXPECT_EQ(moved[1].by_id, stable.string());
    EXPECT_EQ(moved[1].usb, "FTDI FT232R USB UART (0403:6001)");
}

TEST(Ports, AFileWithLinesItIgnoresIsBad) {
    CliRig rig;
    rig.directory.write_file("vlsetup.ports", "# mine\nCOM5 /dev/ttyUSB0\nCOM9 /dev/ttyUSB1\n");
    const CliRun run = rig.run({"ports"});
    EXPECT_EQ(run.status, 78);
    // COM9 is beyond the eight ports. The comment counts as a line, so the number given is 3, and
    // the good COM5 line draws no message.
    EXPECT_EQ(run.err, rig.path("vlsetup.ports") + ":3: line ignored: COM9 /dev/ttyUSB1\n");
}

TEST(Ports, AssignReplacesTheLineOfThePortAndKeepsTheOthers) {
    CliRig rig;
    // COM5 appears twice: the first line gets the new device and keeps its remark, the second is
    // removed so that it cannot contradict the first. The line that makes no sense stays where it
    // is.
    rig.directory.write_file("vlsetup.ports",
                             "# adapters\nCOM5 /dev/ttyUSB0  # old one\nCOM6 /dev/ttyACM0\n"
                             "odd line\nCOM5 /dev/ttyUSB9\n");
    const CliRun run = rig.run({"ports", "--assign", "COM5", "/dev/serial/by-id/usb-X-port0"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(file_text(rig.path("vlsetup.ports")),
              "# adapters\nCOM5 /dev/serial/by-id/usb-X-port0  # old one\nCOM6 /dev/ttyACM0\n"
              "odd line\n");

    // COM8 has no line yet, so one is added at the end of the file.
    ASSERT_EQ(rig.run({"ports", "--assign", "COM8", "/dev/ttyUSB3"}).status, 0);
    EXPECT_TRUE(file_text(rig.path("vlsetup.ports")).ends_with("odd line\nCOM8 /dev/ttyUSB3\n"));
    // The directory must hold exactly one entry, vlsetup.ports itself, after both changes.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.directory.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file left behind";
}

TEST(Ports, AssignCreatesAMissingFile) {
    CliRig rig;
    ASSERT_EQ(rig.run({"ports", "--assign", "COM1", "/dev/ttyUSB0"}).status, 0);
    EXPECT_EQ(file_text(rig.path("vlsetup.ports")), "COM1 /dev/ttyUSB0\n");
}

TEST(Ports, AssignNeverWritesThroughALink) {
    CliRig rig;
    TempDirectory elsewhere;
    elsewhere.write_file("target", "COM1 /dev/ttyS0\n");
    std::filesystem::create_symlink(elsewhere.path() + "/target", rig.path("vlsetup.ports"));
    const CliRun run = rig.run({"ports", "--assign", "COM2", "/dev/ttyUSB0"});
    // The link is refused, not replaced by a plain file; the last check shows that its target kept
    // its text.
    EXPECT_EQ(run.status, 78);
    EXPECT_NE(run.err.find("symbolic link"), std::string::npos) << run.err;
    EXPECT_EQ(file_text(elsewhere.path() + "/target"), "COM1 /dev/ttyS0\n");
}

TEST(Ports, AssignRefusesWhatTheFileCouldNotHold) {
    CliRig rig;
    // A port beyond the eight, a device without an absolute path, and a path with a space, which a
    // line could not give back in one piece.
    for (std::vector<std::string> args : {std::vector<std::string>{"COM9", "/dev/ttyUSB0"},
                                          {"COM1", "ttyUSB0"},
                                          {"COM1", "/dev/tty USB0"}}) {
        const CliRun run = rig.run({"ports", "--assign", args[0], args[1]});
        EXPECT_EQ(run.status, 64) << args[0] << " " << args[1];
    }
    // The arguments are checked before the file is created, so three refusals leave nothing
    // behind.
    EXPECT_FALSE(std::filesystem::exists(rig.path("vlsetup.ports")));
}

}  // namespace
}  // namespace vl::test

namespace vl::test {
namespace {

TEST(Ports, ACommandOnAComNameRefusesAPortsFileReadInPart) {
    CliRig rig;
    // The first line alone would give COM1 a device. The second names the same port with a path
    // that is not absolute, and a file understood only in part is not acted on.
    rig.directory.write_file("vlsetup.ports", "COM1 /dev/ttyUSB0\nCOM1 ttyUSB1\n");
    const CliRun run = rig.run({"read"});
    EXPECT_EQ(run.status, 78);
    EXPECT_EQ(run.err, rig.path("vlsetup.ports") + ":2: line ignored: COM1 ttyUSB1\n");
    EXPECT_TRUE(rig.sim.controller().command_log().empty()) << "no port was opened";
}

}  // namespace
}  // namespace vl::test
