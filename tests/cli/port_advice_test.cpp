// Why a port did not open, as vlsetup-cli tells it: the same detail as the window's, from the
// same port inventory. A USB adapter only root may use gets the udev rule as advice, not to join
// a group, which could not help.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "app/port_choice.h"
#include "headless/scripted_desktop.h"
#include "posix/port_inventory.h"
#include "resources/ids.h"
#include "tests/cli/cli_rig.h"
#include "tests/posix/device_fixtures.h"
#include "tests/support/still_clock.h"

namespace vl::test {
namespace {

TEST(PortAdvice, TheCommandLineGivesTheWindowsAdviceForARootOnlyPort) {
    CliRig rig;
    const DeviceTree tree;
    const std::string device = tree.dev("ttyUSB0");
    ASSERT_EQ(::chown(device.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(device.c_str(), 0600), 0);
    rig.directory.write_file("vlsetup.ports", "COM1 " + device + "\n");
    rig.system = tree.paths;
    RefusingPort refusing(rig.sim.serial(), EACCES);
    rig.port = &refusing;

    // The window's detail for the same refusal, through the same inventory.
    headless::ScriptedDesktop desktop;
    StillClock clock;
    ProgramState state(refusing, clock, desktop, rig.directory.path());
    posix::PosixPortInventory inventory(rig.directory.path(), tree.paths);
    state.port_inventory = &inventory;
    headless::HeadlessForm form(ids::kMainDialog);
    state.main_window = state.current_window = &form;
    select_serial_port(state, form, 1);
    ASSERT_EQ(desktop.messages().size(), 1u);
    const std::string window_detail = desktop.messages()[0].detail;
    ASSERT_TRUE(window_detail.starts_with("Keine Berechtigung für " + device +
                                          " (Gruppe root).\n"
                                          "Abhilfe: die udev-Regel 60-vlsetup.rules"))
        << window_detail;

    const CliRun run = rig.run({"detect"});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err.find("usermod"), std::string::npos) << run.err;
    std::string indented = "  ";  // the command line indents each line of a detail
    for (const char c : window_detail) {
        indented += c;
        if (c == '\n') {
            indented += "  ";
        }
    }
    EXPECT_NE(run.err.find(indented), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vl::test
