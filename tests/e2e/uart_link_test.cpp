// The UART link end to end: the program's link session and commands through the real serial
// backend on a pty, the controller's UART firmware answering on the master side in real time.
// Runs with the modem shim in LD_PRELOAD (set by CTest).

#include <gtest/gtest.h>
#include <termios.h>

#include <utility>
#include <vector>

#include "link/link_commands.h"
#include "link/link_session.h"
#include "sim/controller_presets.h"
#include "tests/e2e/link_fixture.h"

namespace vl::e2e {
namespace {

// Cells with values that neither equal their address (the echoed reply byte) nor the blank a
// missing reply byte reads as.
const std::vector<std::pair<uint8_t, uint8_t>> kMarkedCells{
    {14, 0xA5}, {30, 0x10}, {33, 0x00}, {26, 0xFF}};

sim::ControllerConfig marked_controller() {
    sim::ControllerConfig config = sim::presets::full_featured();
    for (const auto& [address, value] : kMarkedCells) {
        config.eeprom[address] = value;
    }
    return config;
}

class UartOverPty : public LinkOverPty {};

TEST_F(UartOverPty, HandshakeAtTheLinkRateThenReadsReturnTheCells) {
    start(marked_controller(), sim::Wiring::UartLink);
    ASSERT_EQ(connect_controller(*state), ConnectResult::Connected) << state->last_error_text;
    EXPECT_EQ(state->link_mode, LinkMode::UartLink);
    EXPECT_EQ(boxes(), "");
    const termios line = rig->pty().line_settings();
    EXPECT_EQ(cfgetispeed(&line), B19200) << "the other side sees the link rate";
    EXPECT_EQ(command_log(), "uart wake\nuart wake\nuart wake\nuart connect -> D3\n");
    // The open reads the lines (to put them back at the close), the link settings lower DTR and
    // RTS in one request; nothing else touches the lines.
    EXPECT_EQ(rig->requests_text(), "get, get serial, lower DTR+RTS");

    for (const auto& [address, value] : kMarkedCells) {
        EXPECT_EQ(read_param_byte(*state, address), value) << int{address};
        EXPECT_EQ(state->received_value, value) << int{address};
    }
    const std::string log = command_log();
    EXPECT_NE(log.find("uart connect -> D3\nuart read 0E -> A5\nuart read 1E -> 10\n"
                       "uart read 21 -> 00\nuart read 1A -> FF\n"),
              std::string::npos)
        << log;
}

TEST_F(UartOverPty, WriteIsReadBackAndAStuckCellIsReported) {
    start(marked_controller(), sim::Wiring::UartLink);
    ASSERT_EQ(connect_controller(*state), ConnectResult::Connected) << state->last_error_text;

    EXPECT_EQ(write_param_byte(*state, 14, 0x3C), 0);
    EXPECT_EQ(cell(14), 0x3C);
    EXPECT_EQ(read_param_byte(*state, 14), 0x3C);

    rig->with_controller([](sim::SimController& c) { c.faults().stuck_cell = 19; });
    const uint8_t before = cell(19);
    EXPECT_EQ(write_param_byte(*state, 19, before ^ 0x5A), 1) << "the read-back differs";
    EXPECT_EQ(cell(19), before);
    EXPECT_EQ(read_param_byte(*state, 19), before);
    EXPECT_EQ(boxes(), "");
}

// Guards the bridge itself: bytes reach the firmware intact only at the rate it listens on.
TEST_F(UartOverPty, FirmwareOnAnotherRateGetsGarbageAndTheSessionFails) {
    sim::ControllerConfig config = marked_controller();
    config.timing.uart_baud_rate = 9600;
    start(config, sim::Wiring::UartLink);
    EXPECT_EQ(connect_controller(*state), ConnectResult::NoAnswer);
    EXPECT_EQ(state->link_mode, LinkMode::NoLink);
    const std::string log = command_log();
    EXPECT_NE(log.find("uart garbage"), std::string::npos) << log;
    EXPECT_EQ(log.find("uart connect"), std::string::npos) << log;
}

}  // namespace
}  // namespace vl::e2e
