// The detail a port that cannot be opened gets in its box: the reason and what to do, for each
// reason the system gives. The wording over stand-in facts, then each reason end to end through
// the Port menu with the real inventory: rights missing (an errno the test injects, as tests
// run as root), a port locked by another program (a real flock on a pty) and a missing device.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/port_choice.h"
#include "core/message_box.h"
#include "headless/scripted_desktop.h"
#include "line/port_help.h"
#include "line/serial_port.h"
#include "posix/port_inventory.h"
#include "posix/posix_serial_device.h"
#include "resources/ids.h"
#include "tests/app/no_port.h"
#include "tests/posix/device_fixtures.h"
#include "tests/support/ftdi_adapter.h"
#include "tests/support/still_clock.h"

namespace vl {
namespace {

// A port whose open fails (or, with opens, whose first settings call fails) for the reason the
// test gives.
class FailingPort : public test::NoPort {
  public:
    bool open(const std::string&) override { return opens; }
    // The same error is given after a refused open and after a refused settings call, so the call
    // named in its first part ("open", "flock" or "tcgetattr") is what tells the two apart.
    SerialError last_error() const override { return error; }

    // Left as it is built, it stands for a port that keeps no reason, and last_error_detail is
    // then expected to be empty.
    SerialError error;
    bool opens = false;
};

// Gives the answers set in its fields whatever name or path it is asked about, so a test fixes the
// facts of the device and only the choice and wording of the help are left to check.
class StandInInventory : public PortInventory {
  public:
    std::vector<SerialAdapter> serial_adapters() const override { return adapters; }
    std::string device_path_for(const std::string&) const override { return device; }
    DeviceFacts device_facts(const std::string&) const override { return facts; }
    // Read from the same facts that device_facts hands out, so the two answers about one device
    // cannot contradict each other within a test.
    bool device_exists(const std::string&) const override { return facts.exists; }
    int assign_port(const std::string&, const std::string&, std::string&) override { return 1; }

    std::string device;
    DeviceFacts facts;
    std::vector<SerialAdapter> adapters;
};

const SerialAdapter& kFtdi = test::kFtdiAdapter;
// An adapter known by its path and USB ids alone: the expected list shows just the path, where
// kFtdi also gets "(FTDI FT232R USB UART, A1B2C3)" after it.
const SerialAdapter kBare{
    "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0", "/dev/ttyUSB1", "", "", "", "1a86", "7523"};

// A device of the group dialout, which this user (karl) is not in.
DeviceFacts dialout_device() {
    DeviceFacts facts;
    facts.exists = true;
    facts.group = "dialout";
    // Goes together with the group's name: true lets the help advise joining the group, false
    // means that joining would not help and leads to the advice to ask an administrator.
    facts.group_may_use = true;
    // A fixed name, because the help prints it in the usermod line; the expected texts stay the
    // same whoever runs the tests.
    facts.user_name = "karl";
    return facts;
}
// The starting point of most rows. It is const, and the helpers below change copies of it, so no
// row can affect another.
const DeviceFacts kDialoutDevice = dialout_device();

// Works on its own copy of the facts. Group and permission are set together because the advice
// depends on both: "root" with true expects the udev rule alone on an adapter, "dialout" with
// false on /dev/ttyS1 expects the request to an administrator.
DeviceFacts with_group(DeviceFacts facts, const std::string& group, bool may_use) {
    facts.group = group;
    facts.group_may_use = may_use;
    return facts;
}

// Stands for a user whom the group's list already names while the running login does not have the
// group yet. The help then asks for a new login and leaves out the usermod command.
DeviceFacts listed_in_group(DeviceFacts facts) {
    facts.listed_in_group = true;
    return facts;
}

// Adds the programs that have the device open to the dialout facts. The row with {812,
// "ModemManager"} and the nameless 1234 expects "ModemManager (Prozess 812), Prozess 1234", so a
// holder without a name is still given by its number.
DeviceFacts held_by(std::vector<DeviceHolder> holders) {
    DeviceFacts facts = kDialoutDevice;
    facts.holders = std::move(holders);
    return facts;
}

// One row of the table: first what FailingPort and StandInInventory are to answer, then the text
// and the detail expected. The rows are brace-initialised by position, so a field added in the
// middle must be added at the same place in every row.
struct DetailCase {
    // Becomes the test's name through the lambda at the end of the table. GoogleTest accepts only
    // letters, digits and underscores there, and each name must occur once.
    const char* what;
    SerialError error;
    bool opens;
    std::string device;
    DeviceFacts facts;
    std::vector<SerialAdapter> adapters;
    const char* message;
    // A std::string because many rows join it from adapter paths and the shared pieces below.
    std::string detail;
};

// GoogleTest finds this function through the type's namespace and prints the row's name with a
// failure; without it the struct would appear as a dump of its bytes.
void PrintTo(const DetailCase& c, std::ostream* out) {
    *out << c.what;
}

class PortFailureDetail : public testing::TestWithParam<DetailCase> {};

TEST_P(PortFailureDetail, NamesTheReasonAndWhatToDo) {
    const DetailCase& c = GetParam();
    FailingPort port;
    port.error = c.error;
    port.opens = c.opens;
    // Declared before state, which keeps a pointer to it, so the inventory is still there for as
    // long as state is.
    StandInInventory inventory;
    inventory.device = c.device;
    inventory.facts = c.facts;
    inventory.adapters = c.adapters;
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state(port, clock, desktop);
    state.port_inventory = &inventory;
    state.port.device_name = "COM1";

    // The result is 1 both for a refused open and for settings that cannot be read. The text tells
    // them apart: "COM-Init-Error!" for the first, "Kann COM-Port Einstellung nicht lesen." for
    // the second.
    EXPECT_EQ(open_adapter_port(state), 1);
    EXPECT_EQ(state.last_error_text, c.message);
    // Has to follow the open, since the detail belongs to the text that the failed open has just
    // left in last_error_text.
    EXPECT_EQ(last_error_detail(state), c.detail);
    // Looks at the table's own text. As the line before holds the program's output equal to it, a
    // row that brought this advice in would fail here even if the program gave it too.
    EXPECT_EQ(c.detail.find("sudo vlsetup"), std::string::npos) << "never run it as root";
}

// User and group are those of dialout_device(); a row with another group, such as uucp, spells the
// advice out itself.
constexpr const char* kJoinDialout =
    "Abhilfe: den Benutzer karl in die Gruppe dialout aufnehmen\n"
    "(sudo usermod -aG dialout karl), dann ab- und wieder anmelden.\n";
// Starts in lower case because it continues a sentence: it follows "Oder " where joining the group
// is offered too, and "Abhilfe: " where the rule is the only help.
constexpr const char* kUdev =
    "die udev-Regel 60-vlsetup.rules des Pakets installieren:\n"
    "sie gibt dem angemeldeten Benutzer Zugriff auf USB-Adapter.\n";
// The leading newline makes an empty line, as the piece before it already ends with one. This is a
// plain character pointer, so rows that would add it to a literal wrap one of the two in
// std::string first.
constexpr const char* kDenied = "\nSystemmeldung: open: Permission denied";

// The errno picks the kind of help and the facts refine it: EACCES and EPERM speak of rights,
// EWOULDBLOCK and EBUSY of another program, ENOENT of a missing device, and EIO from open of a
// port with nothing behind it. The same EIO from tcgetattr, after the port has opened, expects the
// system message alone. The /dev/ttyS0 row has an adapter plugged in and still expects no udev
// advice, because the port in question is not that adapter.
INSTANTIATE_TEST_SUITE_P(
    Reasons, PortFailureDetail,
    testing::Values(
        DetailCase{"no_rights_on_an_adapter_join_its_group_or_install_the_rule",
                   {"open", EACCES, "Permission denied"},
                   false,
                   kFtdi.by_id_path,
                   kDialoutDevice,
                   {kFtdi},
                   "COM-Init-Error!",
                   "Keine Berechtigung für " + kFtdi.by_id_path + " (Gruppe dialout).\n" +
                       kJoinDialout + "Oder " + kUdev + kDenied},
        DetailCase{"no_rights_on_a_plain_port_of_another_group",
                   {"open", EPERM, "Operation not permitted"},
                   false,
                   "/dev/ttyS0",
                   with_group(kDialoutDevice, "uucp", true),
                   {kFtdi},
                   "COM-Init-Error!",
                   "Keine Berechtigung für /dev/ttyS0 (Gruppe uucp).\n"
                   "Abhilfe: den Benutzer karl in die Gruppe uucp aufnehmen\n"
                   "(sudo usermod -aG uucp karl), dann ab- und wieder anmelden.\n"
                   "\nSystemmeldung: open: Operation not permitted"},
        DetailCase{"joined_the_group_since_the_login",
                   {"open", EACCES, "Permission denied"},
                   false,
                   "/dev/ttyUSB0",
                   listed_in_group(kDialoutDevice),
                   {},
                   "COM-Init-Error!",
                   "Keine Berechtigung für /dev/ttyUSB0 (Gruppe dialout).\n"
                   "Der Benutzer karl ist schon in der Gruppe dialout eingetragen;\n"
                   "das gilt erst nach einer neuen Anmeldung.\n"
                   "Abhilfe: ab- und wieder anmelden.\n" +
                       std::string(kDenied)},
        DetailCase{"adapter_of_root_only_the_rule_helps",
                   {"open", EACCES, "Permission denied"},
                   false,
                   "/dev/ttyUSB0",
                   with_group(kDialoutDevice, "root", true),
                   {kFtdi},
                   "COM-Init-Error!",
                   "Keine Berechtigung für /dev/ttyUSB0 (Gruppe root).\nAbhilfe: " +
                       std::string(kUdev) + kDenied},
        DetailCase{"plain_port_whose_group_may_not_use_it",
                   {"open", EACCES, "Permission denied"},
                   false,
                   "/dev/ttyS1",
                   with_group(kDialoutDevice, "dialout", false),
                   {},
                   "COM-Init-Error!",
                   "Keine Berechtigung für /dev/ttyS1 (Gruppe dialout).\n"
                   "Abhilfe: einen Administrator bitten, /dev/ttyS1 der Gruppe dialout\n"
                   "mit Lese- und Schreibrecht zu geben.\n" +
                       std::string(kDenied)},
        DetailCase{"locked_by_two_programs",
                   {"flock", EWOULDBLOCK, "Resource temporarily unavailable"},
                   false,
                   "/dev/ttyUSB0",
                   held_by({{812, "ModemManager"}, {1234, ""}}),
                   {},
                   "COM-Init-Error!",
                   "/dev/ttyUSB0 ist belegt von: ModemManager (Prozess 812), Prozess 1234.\n"
                   "Abhilfe: diese Programme beenden, dann den Port erneut wählen.\n"
                   "\nSystemmeldung: flock: Resource temporarily unavailable"},
        DetailCase{"held_by_a_program_that_cannot_be_found",
                   {"open", EBUSY, "Device or resource busy"},
                   false,
                   "/dev/ttyUSB0",
                   kDialoutDevice,
                   {},
                   "COM-Init-Error!",
                   "/dev/ttyUSB0 ist von einem anderen Programm belegt.\n"
                   "Abhilfe: das andere Programm beenden (etwa ein Terminalprogramm\n"
                   "oder ModemManager), dann den Port erneut wählen.\n"
                   "\nSystemmeldung: open: Device or resource busy"},
        DetailCase{"missing_device_lists_the_adapters_there",
                   {"open", ENOENT, "No such file or directory"},
                   false,
                   "/dev/ttyUSB3",
                   {},
                   {kBare, kFtdi},
                   "COM-Init-Error!",
                   "/dev/ttyUSB3 gibt es nicht.\nVorhandene serielle Adapter:\n  " +
                       kBare.by_id_path + "\n  " + kFtdi.by_id_path +
                       " (FTDI FT232R USB UART, A1B2C3)\n"
                       "Abhilfe: den Adapter einstecken, oder ihn unter\n"
                       "Port > Anschlüsse zuordnen... diesem COM-Port zuordnen.\n"
                       "\nSystemmeldung: open: No such file or directory"},
        DetailCase{"port_without_a_chip_and_no_adapter_plugged_in",
                   {"open", EIO, "Input/output error"},
                   false,
                   "/dev/ttyS4",
                   kDialoutDevice,
                   {},
                   "COM-Init-Error!",
                   "Hinter /dev/ttyS4 ist kein serieller Anschluss.\n"
                   "Es ist kein serieller USB-Adapter angeschlossen.\n"
                   "Abhilfe: den Adapter einstecken und den Port erneut wählen.\n"
                   "\nSystemmeldung: open: Input/output error"},
        DetailCase{"settings_refused_after_the_open_keep_their_text",
                   {"tcgetattr", EIO, "Input/output error"},
                   true,
                   "/dev/ttyUSB0",
                   kDialoutDevice,
                   {},
                   "Kann COM-Port Einstellung nicht lesen.",
                   "Systemmeldung: tcgetattr: Input/output error"},
        DetailCase{"a_port_that_keeps_no_reason_has_no_detail",
                   {},
                   false,
                   "/dev/ttyUSB0",
                   kDialoutDevice,
                   {},
                   "COM-Init-Error!",
                   ""}),
    [](const auto& info) { return std::string(info.param.what); });

// A plain TEST can share the suite's name here because the rows above are registered as
// Reasons/PortFailureDetail.
TEST(PortFailureDetail, BelongsToItsTextAloneAndGoesWithTheNextOpen) {
    FailingPort port;
    port.error = {"open", EACCES, "Permission denied"};
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state(port, clock, desktop);
    state.port.device_name = "COM1";
    // An assertion that stops the test, because everything after it relies on a first failure that
    // left its text and reason behind.
    ASSERT_EQ(open_adapter_port(state), 1);
    // Without an inventory the detail speaks of the port by its name.
    const std::string_view detail = last_error_detail(state);
    // Nothing supplies a group here, yet the line names dialout: that is the group the help falls
    // back on. Only the part up to the first newline is compared.
    EXPECT_EQ(detail.substr(0, detail.find('\n')), "Keine Berechtigung für COM1 (Gruppe dialout).");
    // The port still reports EACCES; only the text has changed. The detail must vanish all the
    // same, or the box would explain one failure with the reason for another.
    state.last_error_text = "No Adaptor found at COM1\n";
    EXPECT_EQ(last_error_detail(state), "") << "another failure's text";
    port.opens = true;
    port.error = {};
    // Puts the first failure's text back, so that before the second open the state is again one to
    // which the old detail would apply.
    state.last_error_text = "COM-Init-Error!";
    EXPECT_EQ(open_adapter_port(state), 1);  // the settings call of the stand-in fails
    // The second failure left no reason, as port.error was emptied, so the EACCES of the first
    // open must not come through.
    EXPECT_EQ(last_error_detail(state), "");
}

TEST(NoAdaptorDetail, NamesTheDeviceBehindThePortWhereTheInventoryKnowsIt) {
    test::NoPort port;
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state(port, clock, desktop);
    // Set by hand because no port is chosen through the menu here; ShellTest shows that choosing
    // one fills both names.
    state.port.label = state.port.device_name = "COM5";
    StandInInventory inventory;
    inventory.device = "/dev/ttyUSB0";
    state.port_inventory = &inventory;
    const std::string detail = no_adaptor_detail(state);
    // The box names the port as the user chose it and, in brackets, the device the inventory has
    // for it.
    EXPECT_EQ(detail.substr(0, detail.find('\n')),
              "Am Port COM5 (/dev/ttyUSB0) antwortet kein Adapter.");
    EXPECT_NE(detail.find("vlsetup --simulate"), std::string::npos);
}

// The Port menu over the real inventory: what the user sees in the box.
class PortHelpThroughTheMenu : public testing::Test {
  protected:
    // Chooses COMn as the menu does and keeps the one box that appears for the test to examine.
    // The caller writes vlsetup.ports and builds the inventory over the same directory beforehand.
    // State and form end with this call, so the owner is compared here and box.owner must not be
    // followed afterwards.
    void choose(SerialDevice& serial, int n, PortInventory& inventory) {
        test::StillClock clock;
        ProgramState state(serial, clock, desktop, directory.path());
        state.port_inventory = &inventory;
        headless::HeadlessForm form(ids::kMainDialog);
        // In the running program both pointers are set during start-up; the form is made directly
        // here, so the test has to do it.
        state.main_window = state.current_window = &form;
        select_serial_port(state, form, n);
        // A failure leaves only this method, not the test that called it: box then stays empty and
        // the caller's own checks fail as well.
        ASSERT_EQ(desktop.messages().size(), 1u);
        box = desktop.messages()[0];
        EXPECT_EQ(box.text, "COM-Init-Error!");
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.owner, &form);
    }

    test::TempDirectory directory;
    headless::ScriptedDesktop desktop;
    headless::RecordedMessage box;
};

TEST_F(PortHelpThroughTheMenu, NoRightsNameTheDeviceItsGroupAndTheWayIn) {
    const test::DeviceTree tree;
    // The port file gets this by-id path while the group is set on ttyUSB0. The box must name the
    // path from the file together with the group of the device it leads to.
    const std::string by_id = tree.paths.serial_by_id + "/" + test::DeviceTree::kFtdi;
    const group* dialout = ::getgrnam("dialout");
    // The machine that runs the test needs a group called dialout, because its real number is put
    // on the device file below.
    ASSERT_NE(dialout, nullptr);
    // A uid of -1 leaves the owner alone and changes just the group. Giving a file to a group one
    // is not in takes root's rights.
    ASSERT_EQ(::chown(tree.dev("ttyUSB0").c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
    // Read and write for the group, so that joining it would really open the port; with less, the
    // help would not suggest usermod.
    ASSERT_EQ(::chmod(tree.dev("ttyUSB0").c_str(), 0660), 0);
    directory.write_file("vlsetup.ports", "COM1 " + by_id + "\n");
    FailingPort port;
    port.error = {"open", EACCES, "Permission denied"};
    posix::PosixPortInventory inventory(directory.path(), tree.paths);
    choose(port, 1, inventory);
    EXPECT_EQ(box.detail.substr(0, box.detail.find('\n')),
              "Keine Berechtigung für " + by_id + " (Gruppe dialout).");
    // The text searched for stops before the user name, which depends on the account the tests run
    // under.
    EXPECT_NE(box.detail.find("sudo usermod -aG dialout "), std::string::npos) << box.detail;
    EXPECT_NE(box.detail.find("ab- und wieder anmelden"), std::string::npos) << box.detail;
    EXPECT_NE(box.detail.find("60-vlsetup.rules"), std::string::npos) << box.detail;
}

TEST_F(PortHelpThroughTheMenu, ALockedPortNamesTheProgramHoldingIt) {
    test::PtyPort pty;
    ASSERT_TRUE(pty.ok());
    directory.write_file("vlsetup.ports", "COM3 " + pty.slave_path() + "\n");
    // Another process has to hold the lock before the port is chosen, and keep it while the box is
    // made up; the object therefore lives to the end of the test.
    const test::HoldingProgram holder(pty.slave_path(), /*lock=*/true);
    ASSERT_GT(holder.pid(), 0);
    // The real device can be used here, unlike in the test of missing rights: root passes over
    // file modes, but a flock held elsewhere turns root away too.
    posix::PosixSerialDevice serial(directory.path());
    posix::PosixPortInventory inventory(directory.path());
    choose(serial, 3, inventory);
    // "sleep" is the program that HoldingProgram runs. A single holder gives the singular "dieses
    // Programm beenden", where the row with two holders expects "diese Programme beenden".
    EXPECT_EQ(box.detail, pty.slave_path() + " ist belegt von: sleep (Prozess " +
                              std::to_string(holder.pid()) +
                              ").\nAbhilfe: dieses Programm beenden, dann den Port erneut "
                              "wählen.\n\nSystemmeldung: flock: Resource temporarily unavailable");
}

TEST_F(PortHelpThroughTheMenu, AMissingDeviceListsTheAdaptersByTheirIdNames) {
    const test::DeviceTree tree;
    // Lies in the tree's own dev directory, so the answer does not depend on which adapters the
    // test machine has.
    const std::string missing = tree.directory.path() + "/dev/ttyUSB7";
    directory.write_file("vlsetup.ports", "COM2 " + missing + "\n");
    posix::PosixSerialDevice serial(directory.path());
    posix::PosixPortInventory inventory(directory.path(), tree.paths);
    choose(serial, 2, inventory);
    // Compares the whole text, and so the order of the adapters and the system message of a real
    // failed open as well.
    EXPECT_EQ(box.detail, missing + " gibt es nicht.\nVorhandene serielle Adapter:\n  " +
                              tree.paths.serial_by_id +
                              "/usb-Arduino_Uno_7543-if00 (Arduino (www.arduino.cc) Uno)\n  " +
                              tree.paths.serial_by_id + "/" + test::DeviceTree::kFtdi +
                              " (FTDI FT232R USB UART, A1B2C3)\n"
                              "Abhilfe: den Adapter einstecken, oder ihn unter\n"
                              "Port > Anschlüsse zuordnen... diesem COM-Port zuordnen.\n"
                              "\nSystemmeldung: open: No such file or directory");
}

}  // namespace
}  // namespace vl
