// The port assignment dialog, headless, over the real inventory and ports file: the rows, the
// adapters, an assignment saved with the file's other lines kept, and a link in the file's place
// refused. No port is opened on the way.

#include "app/port_assignment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window_commands.h"
#include "headless/scripted_desktop.h"
#include "posix/port_inventory.h"
#include "resources/ids.h"
#include "tests/app/no_port.h"
#include "tests/posix/device_fixtures.h"
#include "tests/support/still_clock.h"

namespace vl {
namespace {

// Counts what the dialog does to the port: it may close it, never open it.
class WatchedPort : public test::NoPort {
  public:
    bool open(const std::string&) override {
        ++opens;
        // Even a counted open fails, so an opening by mistake shows up in the count and still
        // reaches no device.
        return false;
    }
    void close() override { ++closes; }

    int opens = 0;
    int closes = 0;
};

// Binary mode keeps the line ends as they are on disk, so the tests compare the file byte for
// byte. A file that cannot be opened gives an empty string.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PortAssignmentTest : public testing::Test {
  protected:
    // COM3 is the chosen port in every test here, which decides the dialog's first selection and
    // whether an assignment touches the port in use.
    PortAssignmentTest() {
        state.port_inventory = &inventory;
        state.port.label = state.port.device_name = "COM3";
        state.port.serial_chosen = true;
    }

    // Chooses "Anschlüsse zuordnen..." in the main window, with script acting in the dialog.
    void run_dialog(headless::ScriptedDesktop::DialogScript script) {
        // The script has to be queued before the command, because the dialog runs inside the
        // command and is over when it returns.
        desktop.queue_dialog_script(ids::kPortAssignDialog, std::move(script));
        headless::HeadlessForm main_window(ids::kMainDialog);
        state.main_window = state.current_window = &main_window;
        EXPECT_TRUE(run_main_window_command(state, main_window, ids::kMenuAssignPorts));
        // The whole list is compared, so the command must have run this dialog once and no other.
        EXPECT_EQ(desktop.dialogs_run(), std::vector<int>{ids::kPortAssignDialog});
        EXPECT_EQ(port.opens, 0) << "a port opens only when the user chooses it";
    }

    std::string ports_file() const { return directory.path() + "/vlsetup.ports"; }

    // The order of these members matters: the inventory is built from directory and tree, and the
    // state from port, clock, desktop and directory, so each must be declared before its user.
    test::TempDirectory directory;
    const test::DeviceTree tree;
    const std::string ftdi = tree.paths.serial_by_id + "/" + test::DeviceTree::kFtdi;
    posix::PosixPortInventory inventory{directory.path(), tree.paths};
    WatchedPort port;
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state{port, clock, desktop, directory.path()};
};

TEST_F(PortAssignmentTest, ListsThePortsAndAdaptersAndSavesAnAssignmentKeepingTheOtherLines) {
    const std::string gone = tree.directory.path() + "/dev/ttyACM9";
    // The text holds what a rewrite could lose: a comment line, a comment after an entry, an empty
    // line, and a COM9 entry for which the dialog has no row.
    const std::string old_text =
        "# bench\nCOM3 " + gone + "   # old one\n\nCOM5 " + tree.dev("ttyUSB0") + "\nCOM9 x\n";
    directory.write_file("vlsetup.ports", old_text);
    // Only the flag is set, without a call to open, so that the count of opens stays 0 for the
    // check in run_dialog.
    state.port.is_open = true;
    run_dialog([&](headless::HeadlessForm& form) {
        EXPECT_EQ(form.caption(), "Anschlüsse zuordnen");
        std::vector<std::string> rows;
        // The row ids are consecutive, so rows[n - 1] belongs to COMn: rows[2] is COM3 and rows[4]
        // is COM5.
        for (int id = ids::kPortDeviceCom1; id <= ids::kPortDeviceCom8; ++id) {
            rows.push_back(form.item_text(id));
        }
        EXPECT_EQ(rows[2], gone + "  (nicht vorhanden)");
        EXPECT_EQ(rows[4], tree.dev("ttyUSB0") + "  (FTDI FT232R USB UART, A1B2C3)");
        // Ports without a line in the file fall back to the built-in serial ports, counted from 0:
        // COM1 shows /dev/ttyS0 and COM8 /dev/ttyS7. Whether these exist depends on the machine,
        // so both forms of the row are accepted.
        for (const int n : {1, 2, 4, 6, 7, 8}) {
            // The serial ports of this machine, as far as it has them.
            const std::string device = "/dev/ttyS" + std::to_string(n - 1);
            EXPECT_EQ(rows[n - 1],
                      std::filesystem::exists(device) ? device : device + "  (nicht vorhanden)");
        }
        EXPECT_EQ(form.list_entries(ids::kAdapterList),
                  (std::vector<std::string>{
                      "usb-Arduino_Uno_7543-if00 (Arduino (www.arduino.cc) Uno)",
                      std::string(test::DeviceTree::kFtdi) + " (FTDI FT232R USB UART, A1B2C3)"}));
        EXPECT_EQ(form.list_selection(ids::kAdapterList), 0);
        EXPECT_EQ(form.list_entries(ids::kPortNameList),
                  (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
                                            "COM8"}));
        EXPECT_EQ(form.list_selection(ids::kPortNameList), 2) << "the chosen port first";

        // Entry 1 is the FTDI adapter. COM3 is already selected in the other list, so the click
        // assigns the adapter to COM3.
        form.select_entry(ids::kAdapterList, 1);
        form.click(ids::kAssignButton);
        EXPECT_EQ(form.item_text(ids::kPortDeviceCom1 + 2),
                  ftdi + "  (FTDI FT232R USB UART, A1B2C3)");
        // Assigning leaves the dialog open for further ports. Cancel then just ends it; the file
        // checked below still has the assignment.
        EXPECT_FALSE(form.ended());
        form.click(ids::kCancel);
        EXPECT_TRUE(form.ended());
    });
    // Only the device in the COM3 line changes; even the three blanks before its comment stay.
    EXPECT_EQ(file_text(ports_file()), "# bench\nCOM3 " + ftdi + "   # old one\n\nCOM5 " +
                                           tree.dev("ttyUSB0") + "\nCOM9 x\n");
    EXPECT_TRUE(desktop.messages().empty());
    // The chosen port was open on its old device: it lets go, and the next command opens anew.
    EXPECT_FALSE(state.port.is_open);
    EXPECT_EQ(port.closes, 1);
}

TEST_F(PortAssignmentTest, ALinkInTheFilesPlaceIsRefusedAndLeftAsItIs) {
    test::TempDirectory elsewhere;
    // The link's target exists and has known content, so a write that followed the link would show
    // in the last check.
    elsewhere.write_file("other", "keep me\n");
    std::filesystem::create_symlink(elsewhere.path() + "/other", ports_file());
    run_dialog([&](headless::HeadlessForm& form) {
        form.select_entry(ids::kPortNameList, 0);
        const std::string row = form.item_text(ids::kPortDeviceCom1);
        form.click(ids::kAssignButton);
        // The row keeps its old device after the failed save, so the dialog does not show an
        // assignment that the file lacks.
        EXPECT_EQ(form.item_text(ids::kPortDeviceCom1), row);
        // Just the ten characters of the device name are compared, since "(nicht vorhanden)"
        // follows on a machine without that port.
        EXPECT_EQ(row.substr(0, 10), "/dev/ttyS0");
        form.press_enter();
        EXPECT_TRUE(form.ended());
    });
    ASSERT_EQ(desktop.messages().size(), 1u);
    const headless::RecordedMessage& box = desktop.messages()[0];
    EXPECT_EQ(box.text, "Kann vlsetup.ports nicht schreiben.");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_NE(box.detail.find("symbolic link"), std::string::npos) << box.detail;
    EXPECT_TRUE(std::filesystem::is_symlink(ports_file()));
    EXPECT_EQ(file_text(elsewhere.path() + "/other"), "keep me\n");
}

TEST_F(PortAssignmentTest, WithoutAnAdapterNothingCanBeAssignedAndAnEmptyChoiceIsRefused) {
    test::TempDirectory empty;
    posix::SystemPaths none = tree.paths;
    // An existing but empty directory stands for a machine with no adapter plugged in; the other
    // paths stay those of the tree.
    none.serial_by_id = empty.path();
    posix::PosixPortInventory no_adapters(directory.path(), none);
    state.port_inventory = &no_adapters;
    run_dialog([&](headless::HeadlessForm& form) {
        EXPECT_EQ(form.item_text(ids::kAdapterList), "kein Adapter gefunden");
        EXPECT_FALSE(form.is_enabled(ids::kAdapterList));
        EXPECT_FALSE(form.is_enabled(ids::kAssignButton));
    });
    // The second half needs adapters in the list again, so that the button can be clicked and the
    // refusal comes from the missing choice.
    state.port_inventory = &inventory;
    desktop.queue_dialog_script(ids::kPortAssignDialog, [](headless::HeadlessForm& form) {
        form.type_text(ids::kAdapterList, "/dev/ttyUSB0");  // typed, not chosen
        form.click(ids::kAssignButton);
    });
    headless::HeadlessForm main_window(ids::kMainDialog);
    open_port_assignment(state, main_window);
    ASSERT_EQ(desktop.messages().size(), 1u);
    EXPECT_EQ(desktop.messages()[0].text, "Zuerst Adapter und COM-Port wählen!");
    // Neither the disabled dialog nor the refused click may create the file.
    EXPECT_FALSE(std::filesystem::exists(ports_file()));
}

}  // namespace
}  // namespace vl
