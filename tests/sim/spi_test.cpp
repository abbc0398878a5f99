// The controller's SPI side: the shift engine under a hand-driven clock, the reset and boot
// model, the device probe, and the firmware's pacing as the program's own commands meet it.

#include <gtest/gtest.h>

#include <functional>

#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/spi_transfer.h"
#include "line/timing.h"
#include "link/link_commands.h"
#include "link/link_session.h"
#include "sim/controller_presets.h"
#include "tests/sim/sim_fixture.h"
#include "tests/support/event_lines.h"

namespace vl::sim::test {
namespace {

using vl::test::one_event_a_line;

constexpr uint32_t kPastBootMs = 130;

// When, within a bit, CTS is sampled.
enum class Sample { WhileHigh, BeforeRising, AfterFalling };

bool cts(SerialDevice& port) {
    uint32_t status = 0;
    port.get_modem_status(status);
    return (status & kModemCtsOn) != 0;
}

// Drives the lines by hand: data set while the clock is low, CTS sampled while it is high
// unless told otherwise. raise_data_while_high mimics the adapter step that lifts DTR before
// each sample.
uint8_t clock_byte_by_hand(SerialDevice& port, uint8_t out, bool raise_data_while_high = false,
                           Sample sample = Sample::WhileHigh) {
    uint8_t in = 0;
    for (int bit = 7; bit >= 0; --bit) {
        port.set_dtr(((out >> bit) & 1) != 0);
        bool level = sample == Sample::BeforeRising && cts(port);
        port.set_rts(true);
        if (raise_data_while_high) {
            port.set_dtr(true);
        }
        level = sample == Sample::WhileHigh ? cts(port) : level;
        port.set_rts(false);
        level = sample == Sample::AfterFalling ? cts(port) : level;
        in = static_cast<uint8_t>((in << 1) | (level ? 1 : 0));
    }
    return in;
}

// A port opened by hand with the controller released from reset and booted.
struct HandDriven {
    HandDriven() {
        port.open("COM1");
        port.set_rts(false);
        port.set_break(true);
        sim.clock().pass_ms(kPastBootMs);
    }
    Simulator sim;
    SerialDevice& port = sim.serial();
};

TEST(SimSpiShift, AnswerComesMsbFirstDuringTheFollowingByte) {
    HandDriven hand;
    EXPECT_EQ(clock_byte_by_hand(hand.port, 0xFE), 0x00);
    hand.sim.clock().pass_ms(1);
    hand.sim.clear_trace();
    EXPECT_EQ(clock_byte_by_hand(hand.port, 0xFE), 0xFC);
    // 0xFC = 11111100. Its first bit is on the line once the firmware has loaded it; each
    // further bit goes out at a falling edge, so 0 follows the sixth.
    EXPECT_EQ(
        one_event_a_line(hand.sim.trace_text({.sources = {LineSource::Rts, LineSource::Cts}})),
        one_event_a_line("RTS1 RTS0 RTS1 RTS0 RTS1 RTS0 RTS1 RTS0 RTS1 RTS0 RTS1 RTS0 CTS0 "
                         "RTS1 RTS0 RTS1 RTS0"));
}

TEST(SimSpiShift, BitIsValidFromTheFallingEdgeBeforeItsSampleToTheOneAfter) {
    // As the chip's SPI: data in taken at the rising edge, data out changed at the falling
    // edge. Sampling after the clock has fallen again reads the next bit.
    const struct {
        const char* name;
        Sample sample;
        uint8_t expected;
    } cases[] = {
        {"while the clock is high", Sample::WhileHigh, 0xFC},
        {"before the rising edge", Sample::BeforeRising, 0xFC},
        {"after the falling edge", Sample::AfterFalling, 0xF8},
    };
    for (const auto& c : cases) {
        HandDriven hand;
        clock_byte_by_hand(hand.port, 0xFE);
        hand.sim.clock().pass_ms(1);
        EXPECT_EQ(clock_byte_by_hand(hand.port, 0xFE, false, c.sample), c.expected) << c.name;
    }
}

TEST(SimSpiShift, DataIsSampledAtTheRisingEdge) {
    // DTR lifted while the clock is high must not change what the controller takes in.
    HandDriven hand;
    clock_byte_by_hand(hand.port, 0x55, true);
    hand.sim.clock().pass_ms(10);
    clock_byte_by_hand(hand.port, 12, true);
    hand.sim.clock().pass_ms(5);
    EXPECT_EQ(clock_byte_by_hand(hand.port, 0x00, true), 102);
    EXPECT_EQ(hand.sim.controller().command_log_text(), "spi read 0C -> 66\n");
}

TEST(SimReset, ControllerAnswersOnlyWhileReleasedAndBooted) {
    SimProgram program;
    ASSERT_EQ(open_adapter_port(program.state), 0);
    set_clock(program.state, 0);
    EXPECT_EQ(probe_device(program.state), 0x00) << "held in reset";
    set_reset(program.state, 1);
    wait_ms(program.state, 100);
    EXPECT_EQ(probe_device(program.state), 0x00) << "still booting";
    wait_ms(program.state, 30);
    EXPECT_EQ(probe_device(program.state), 0xFC);
    EXPECT_EQ(program.sim.controller().boot_count(), 1);
    // Closing the port drops the break: back in reset, and a new boot after the next release.
    close_adapter_port(program.state);
    EXPECT_FALSE(program.sim.controller().running());
    ASSERT_EQ(open_adapter_port(program.state), 0);
    restart_controller(program.state);
    EXPECT_EQ(probe_device(program.state), 0xFC);
    EXPECT_EQ(program.sim.controller().boot_count(), 2);
}

TEST(SimProbe, RestartedControllerAnswersItsDeviceCode) {
    for (uint8_t code : {0xFC, 0xFA, 0xFB, 0xFD, 0xFE, 0x00, 0xFF}) {
        SimProgram program({.controller = presets::other_device(code)});
        ASSERT_EQ(detect_adapter(program.state), 0);
        restart_controller(program.state);
        EXPECT_EQ(probe_device(program.state), code) << int(code);
    }
}

// A controller restarted by the program and probed, ready for SPI commands.
struct SpiReady : SimProgram {
    SpiReady() {
        EXPECT_EQ(detect_adapter(state), 0);
        restart_controller(state);
        EXPECT_EQ(probe_device(state), 0xFC);
        sim.controller().clear_command_log();
    }
};

TEST(SimSpiCommands, ProgramsCommandsWithTheirPausesAreTakenByteForByte) {
    SpiReady ready;
    ProgramState& state = ready.state;
    EXPECT_EQ(read_param_byte(state, 30), 16);
    EXPECT_EQ(write_param_byte(state, 13, 0xFC), 0);
    select_page(state, 0x12);
    load_page_byte(state, 0, 0xA5);
    load_page_byte(state, 63, 0x5A);
    EXPECT_EQ(program_page(state, 0x12), 0);
    EXPECT_EQ(ready.sim.controller().command_log_text(),
              "spi read 1E -> 10\n"
              "spi write 0D FC -> FC\n"
              "spi select 12\n"
              "spi load 00 A5\n"
              "spi load 3F 5A\n"
              "spi program 12 -> 12\n");
    EXPECT_EQ(ready.sim.controller().cell(13), 0xFC);
    const auto page = ready.sim.controller().flash_page(0x12);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ((*page)[0], 0xA5);
    EXPECT_EQ((*page)[63], 0x5A);
    EXPECT_EQ((*page)[1], 0xFF);
}

// One command sent with one of its pauses shortened: the byte after it comes too early.
struct ShortPause {
    const char* name;
    std::function<uint8_t(ProgramState&)> send;  // returns the byte received last
    const char* log;
    uint8_t right_answer;  // what the last byte brings back when the pause is kept
};

TEST(SimSpiPacing, ByteBeforeTheFirmwareIsReadyIsLost) {
    const ShortPause cases[] = {
        {"read: 7 ms after the command",
         [](ProgramState& s) {
             spi_transfer_byte(s, 0x55);
             wait_ms(s, 7);
             spi_transfer_byte(s, 30);
             wait_ms(s, 5);
             return spi_transfer_byte(s, 0x00);
         },
         "spi lost 1E\n", 0x10},
        {"read: 3 ms before the answer",
         [](ProgramState& s) {
             spi_transfer_byte(s, 0x55);
             wait_ms(s, 10);
             spi_transfer_byte(s, 30);
             wait_ms(s, 3);
             return spi_transfer_byte(s, 0x00);
         },
         "spi read 1E -> 10\nspi lost 00\n", 0x10},
        {"write: 20 ms before the read-back",
         [](ProgramState& s) {
             for (uint8_t byte : {0x56, 13, 0xFC}) {
                 wait_ms(s, 5);
                 spi_transfer_byte(s, byte);
             }
             wait_ms(s, 20);
             return spi_transfer_byte(s, 0x00);
         },
         "spi write 0D FC -> FC\nspi lost 00\n", 0xFC},
        {"select: no delay units after the command",
         [](ProgramState& s) {
             spi_transfer_byte(s, 0x57);
             return spi_transfer_byte(s, 0x12);
         },
         "spi lost 12\n", 0x57},
        {"program: 30 ms before the answer",
         [](ProgramState& s) {
             for (uint8_t byte : {0x58, 0x55, 0x33}) {
                 delay_units(s, 4);
                 spi_transfer_byte(s, byte);
             }
             wait_ms(s, 30);
             return spi_transfer_byte(s, 0x33);
         },
         "spi program 00 -> 00\nspi lost 33\n", 0x00},
    };
    for (const auto& c : cases) {
        SpiReady ready;
        const uint8_t last = c.send(ready.state);
        EXPECT_EQ(ready.sim.controller().command_log_text(), c.log) << c.name;
        EXPECT_NE(last, c.right_answer) << c.name;
    }
}

TEST(SimSpiPacing, CommandAfterALostByteIsTakenAgain) {
    SpiReady ready;
    spi_transfer_byte(ready.state, 0x55);
    spi_transfer_byte(ready.state, 30);  // lost: the read is dropped
    wait_ms(ready.state, 1);
    EXPECT_EQ(read_param_byte(ready.state, 12), 102);
    EXPECT_EQ(ready.sim.controller().command_log_text(), "spi lost 1E\nspi read 0C -> 66\n");
}

}  // namespace
}  // namespace vl::sim::test
