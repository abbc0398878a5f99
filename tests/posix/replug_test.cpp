// An adapter unplugged and plugged back while the program holds its port: the next command's
// open finds the dead handle, lets it go and reaches the adapter again.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "headless/scripted_desktop.h"
#include "line/serial_port.h"
#include "posix/monotonic_tick_clock.h"
#include "posix/posix_serial_device.h"
#include "tests/posix/pty_port.h"
#include "tests/support/chosen_port.h"

namespace vl::posix {
namespace {

// The program's adapter port on COM3 through the real backend and clock.
struct ProgramOnCom3 {
    explicit ProgramOnCom3(const std::string& start_directory) : device(start_directory) {
        test::choose_port(state, "COM3");
    }

    PosixSerialDevice device;
    MonotonicTickClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state{device, clock, desktop};
};

TEST(Replug, AHungUpPortIsOpenedAnewAtTheNextOpen) {
    test::TempDirectory directory;
    auto unplugged = std::make_unique<test::PtyPort>();
    test::PtyPort replugged;
    ASSERT_TRUE(unplugged->ok() && replugged.ok());
    directory.write_file("vlsetup.ports", "COM3 " + unplugged->slave_path() + "\n");

    ProgramOnCom3 program(directory.path());
    ProgramState& state = program.state;
    PosixSerialDevice& device = program.device;
    ASSERT_EQ(open_adapter_port(state), 0);
    EXPECT_EQ(open_adapter_port(state), 0);
    EXPECT_EQ(device.device_path(), unplugged->slave_path()) << "an open port stays as it is";

    // The adapter comes back under another device file; the ports file follows it.
    unplugged.reset();
    directory.write_file("vlsetup.ports", "COM3 " + replugged.slave_path() + "\n");
    ASSERT_EQ(open_adapter_port(state), 0) << state.last_error_text;
    EXPECT_TRUE(state.port.is_open);
    EXPECT_EQ(device.device_path(), replugged.slave_path());
    send_link_byte(state, 0x55);
    EXPECT_EQ(replugged.receive(1), "\x55");
}

TEST(Replug, AHungUpPortThatIsStillGoneFailsToOpen) {
    // Tests running beside this one open ptys too, and the kernel hands out the lowest free
    // number: the one just freed may be taken again before the open. Such a round is tried anew.
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        test::PtyOnCom3 port;
        ASSERT_TRUE(port.pty.ok());
        ProgramOnCom3 program(port.directory.path());
        ProgramState& state = program.state;
        ASSERT_EQ(open_adapter_port(state), 0);

        port.pty.close_master();  // the slave's device file goes with it
        const int result = open_adapter_port(state);
        if (result == 0 && std::filesystem::exists(port.pty.slave_path())) {
            continue;  // another test's pty under the same name
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(state.last_error_text, "COM-Init-Error!");
        EXPECT_FALSE(state.port.is_open);
        EXPECT_FALSE(program.device.is_open());
        return;
    }
    FAIL() << "the pty's number was taken by another pty in every round";
}

}  // namespace
}  // namespace vl::posix
