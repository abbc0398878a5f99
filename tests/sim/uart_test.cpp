// The controller's UART side: bytes with their wire time, the port's read time-outs in virtual
// time, the baud rate the firmware listens on, the handshake behaviours and the reply faults.

#include <gtest/gtest.h>

#include <vector>

#include "line/adapter.h"
#include "line/serial_port.h"
#include "link/link_commands.h"
#include "link/link_session.h"
#include "sim/controller_presets.h"
#include "sim/uart_timing.h"
#include "tests/sim/sim_fixture.h"

namespace vl::sim::test {
namespace {

constexpr uint64_t kMs = 1'000'000;
// The integer division drops a third of a nanosecond, giving 520,833 ns a byte. The tests below
// compare times for equality and multiply this rounded value, so the simulator has to round each
// byte the same way.
constexpr uint64_t kByteNs = 10'000'000'000ULL / 19200;  // 10 bits at 19200 baud
// Read from the default timing, so the expected times follow when that default changes.
const uint64_t kTurnaroundNs = FirmwareTiming{}.uart_turnaround_ns;

// The port opened by hand at the link's 19200 baud, on a controller that speaks UART.
struct UartPort {
    explicit UartPort(ControllerConfig controller = {})
        : sim({.controller = std::move(controller), .wiring = Wiring::UartLink}) {
        // Opened first, then given its settings. Read time-outs are left to each test.
        port.open("COM1");
        port.set_line_settings(uart_link_settings());
    }
    void send(std::vector<uint8_t> bytes) { port.write(bytes.data(), bytes.size()); }
    std::vector<uint8_t> receive(std::size_t n) {
        std::vector<uint8_t> data(n);
        // read() returns how many bytes came, and shrinking to that count makes an early time-out
        // show as a shorter vector, empty when nothing arrived.
        data.resize(port.read(data.data(), n));
        return data;
    }

    // Declared before port, whose initializer calls sim.serial(): members are built in this order,
    // so swapping the two would use sim before it exists.
    Simulator sim;
    SerialDevice& port = sim.serial();
};

TEST(SimUart, ReplyBytesTakeTheirTimeOnTheWire) {
    UartPort uart;
    uart.port.set_read_timeouts({3, 0, 400});
    uart.send({0x55, 12});
    // Taken after the write has returned, yet both outgoing byte times still count in full below:
    // the write does not wait for the wire.
    const uint64_t sent = uart.sim.now_ns();
    EXPECT_EQ(uart.receive(3), (std::vector<uint8_t>{0x55, 12, 102}));
    // Two bytes out, the firmware's turnaround, three bytes back.
    EXPECT_EQ(uart.sim.now_ns() - sent, 2 * kByteNs + kTurnaroundNs + 3 * kByteNs);
}

struct ReadCase {
    const char* name;
    // In order: interval, multiplier per byte asked for, and constant, all in ms. {3, 10, 5} with
    // n = 4 gives a total of 10 * 4 + 5 = 45 ms.
    ReadTimeouts timeouts;
    std::vector<uint8_t> sent;  // written just before the read
    std::size_t n;
    std::size_t expected_count;
    uint64_t expected_ns;  // from the end of the write call
};

TEST(SimUart, ReadEndsOnTheFirstTimeOutCondition) {
    // Only reads ended by the total time-out add this cost. When a read ends on a byte or on the
    // interval, its end follows from that byte's arrival alone.
    const uint64_t read_call = SimCosts{}.read_call_ns;
    const uint64_t read_reply_end = 2 * kByteNs + kTurnaroundNs + 3 * kByteNs;
    // A write command is three bytes long, and its first reply byte comes only after the EEPROM
    // write time. The 3 ms interval must not run during that wait, only between received bytes.
    const uint64_t write_reply_first =
        3 * kByteNs + kTurnaroundNs + FirmwareTiming{}.uart_eeprom_write_ns + kByteNs;
    // With a 2 ms total, the first reply byte is in after three byte times (1.56 ms) plus the
    // turnaround, while the second needs at least four (2.08 ms), so the count is 1. In the case
    // with two replies, 0xD0 is answered by one byte, and the EEPROM write then keeps the line
    // quiet for longer than 3 ms.
    const ReadCase cases[] = {
        {"total constant, nothing comes", {3, 0, 400}, {}, 2, 0, read_call + 400 * kMs},
        {"multiplier per byte asked for", {3, 10, 5}, {}, 4, 0, read_call + 45 * kMs},
        {"all n bytes", {3, 0, 400}, {0x55, 12}, 3, 3, read_reply_end},
        {"stops at n, before the reply ends",
         {3, 0, 400},
         {0x55, 12},
         2,
         2,
         read_reply_end - kByteNs},
        {"interval after the last byte", {3, 0, 400}, {0x55, 12}, 20, 3, read_reply_end + 3 * kMs},
        {"interval not before the first byte",
         {3, 0, 400},
         {0x56, 13, 0xFC},
         4,
         4,
         write_reply_first + 3 * kByteNs},
        {"interval between two replies",
         {3, 0, 400},
         {0xD0, 0x56, 13, 0xFC},
         5,
         1,
         2 * kByteNs + kTurnaroundNs + 3 * kMs},
        {"total cuts a reply short", {3, 0, 2}, {0x55, 12}, 3, 1, read_call + 2 * kMs},
        {"no time-outs: waits for n", {0, 0, 0}, {0x55, 12}, 3, 3, read_reply_end},
    };
    for (const auto& c : cases) {
        // A new simulator for each case, so neither the clock nor unread reply bytes carry over
        // from a read that stopped early.
        UartPort uart;
        uart.port.set_read_timeouts(c.timeouts);
        uart.send(c.sent);
        const uint64_t start = uart.sim.now_ns();
        EXPECT_EQ(uart.receive(c.n).size(), c.expected_count) << c.name;
        EXPECT_EQ(uart.sim.now_ns() - start, c.expected_ns) << c.name;
    }
}

TEST(SimUart, BytesLeftOverStayForTheNextRead) {
    UartPort uart;
    uart.port.set_read_timeouts({3, 0, 400});
    uart.send({0x55, 12});
    EXPECT_EQ(uart.receive(2), (std::vector<uint8_t>{0x55, 12}));
    // Asks for more than is left, so the read returns the one remaining byte once the interval
    // runs out.
    EXPECT_EQ(uart.receive(20), (std::vector<uint8_t>{102}));
}

TEST(SimUart, FirmwareListensOnlyAt19200Baud) {
    UartPort uart;
    LineSettings slow = uart_link_settings();
    slow.baud_rate = 1200;
    uart.port.set_line_settings(slow);
    uart.port.set_read_timeouts({3, 0, 100});
    uart.send({0x55, 12});
    // Besides proving the silence, this read lets 100 ms pass. At 1200 baud the two bytes need
    // about 17 ms, so they are gone before the rate changes back.
    EXPECT_TRUE(uart.receive(3).empty());
    uart.port.set_line_settings(uart_link_settings());
    uart.send({0x55, 12});
    EXPECT_EQ(uart.receive(3), (std::vector<uint8_t>{0x55, 12, 102}));
    // Each byte at the wrong rate is logged as garbage and starts no command, so the next 0x55 is
    // read as a fresh one. The log is in hex: 0C is cell 12, 66 is 102.
    EXPECT_EQ(uart.sim.controller().command_log_text(),
              "uart garbage\nuart garbage\nuart read 0C -> 66\n");
}

TEST(SimUart, RepliesHaveTheLengthsOfTheFiveCommands) {
    UartPort uart;
    uart.port.set_read_timeouts({3, 0, 100});
    const struct {
        std::vector<uint8_t> command;
        std::vector<uint8_t> reply;
    } cases[] = {
        {{0x55, 30}, {0x55, 30, 16}},
        {{0x56, 13, 0xFD}, {0x56, 13, 0xFD, 0xFD}},
        {{0x57, 7}, {0x57, 7}},
        {{0x59, 2, 0x42}, {0x59, 2, 0x42}},
        {{0x58, 0x55, 0x33}, {0x58, 0x55, 0x33, 7}},
    };
    // The cases share one controller and their order matters: 0x57 selects page 7, 0x59 loads 0x42
    // at offset 2, and 0x58 programs the page and answers with its number, 7.
    for (const auto& c : cases) {
        uart.send(c.command);
        // Twenty is more than the longest reply, so a surplus byte would show up as a mismatch.
        EXPECT_EQ(uart.receive(20), c.reply) << int(c.command[0]);
    }
    EXPECT_EQ(uart.sim.controller().cell(13), 0xFD);
    EXPECT_EQ(uart.sim.controller().flash_page(7).value()[2], 0x42);
}

TEST(SimUart, UnfinishedCommandIsDroppedAfterAPause) {
    UartPort uart;
    uart.port.set_read_timeouts({3, 0, 100});
    uart.send({0x56, 13});
    // Without the drop, the next 0x55 would complete the pending command as its value and cell 13
    // would become 0x55. The checks below expect it to stay 0xFF.
    uart.sim.clock().pass_ms(60);
    uart.send({0x55, 12});
    EXPECT_EQ(uart.receive(20), (std::vector<uint8_t>{0x55, 12, 102}));
    EXPECT_EQ(uart.sim.controller().cell(13), 0xFF);
    EXPECT_EQ(uart.sim.controller().command_log_text(), "uart aborted 56 0D\nuart read 0C -> 66\n");
}

struct FlowCase {
    const char* name;
    bool software;  // XON/XOFF; otherwise CTS handshaking (CTS reads low on the UART link)
    std::vector<uint8_t> first_reply;
    // The log after the second command was sent but held back: it must show nothing of that
    // command.
    const char* log_while_held;
    std::vector<uint8_t> reply_after_release;
};

TEST(SimUart, FlowControlLeftOnHoldsAndSwallowsBytes) {
    // Cell 19 holds 25 (0x19); its address is XOFF, and the read's reply echoes it.
    const FlowCase cases[] = {
        {"XON/XOFF: the echoed 0x13 stops the transmitter",
         true,
         {0x55, 0x19},
         "uart read 13 -> 19\n",
         {0x55, 12, 102}},
        {"CTS handshaking: nothing leaves while CTS is low",
         false,
         {},
         "",
         {0x55, 0x13, 0x19, 0x55, 12, 102}},
    };
    for (const auto& c : cases) {
        UartPort uart;
        LineSettings flow = uart_link_settings();
        flow.software_flow_control = c.software;
        flow.hardware_flow_control = !c.software;
        uart.port.set_line_settings(flow);
        uart.port.set_read_timeouts({3, 0, 100});
        uart.send({0x55, 0x13});
        // The full reply is 55 13 19. Under XON/XOFF the 0x13 is swallowed as a control byte,
        // which leaves 55 19 and stops the transmitter.
        EXPECT_EQ(uart.receive(20), c.first_reply) << c.name;
        uart.send({0x55, 12});
        EXPECT_TRUE(uart.receive(20).empty()) << c.name;
        EXPECT_EQ(uart.sim.controller().command_log_text(), c.log_while_held) << c.name;
        // Flow control switched off: the held bytes leave.
        uart.port.set_line_settings(uart_link_settings());
        // With CTS both commands were held, so both replies arrive in this one read; with XON/XOFF
        // only the second command was waiting.
        EXPECT_EQ(uart.receive(20), c.reply_after_release) << c.name;
    }
}

TEST(SimUart, LinkClearsTheFlowControlADriverReports) {
    // A port left with both kinds of flow control on: the session's own settings must clear
    // them, or the handshake never leaves and XON/XOFF values are lost.
    LineSettings left_over{9600};
    left_over.software_flow_control = true;
    left_over.hardware_flow_control = true;
    SimProgram program({.wiring = Wiring::UartLink, .driver_settings = left_over});
    ASSERT_EQ(connect_controller(program.state), ConnectResult::Connected);
    EXPECT_EQ(program.state.link_mode, LinkMode::UartLink);
    // Addresses 17 and 19 are 0x11 and 0x13, the XON and XOFF codes, and the write below sends
    // 0x11 as a value. Any of them would be lost if software flow control were still on.
    EXPECT_EQ(read_param_byte(program.state, 17), 4);
    EXPECT_EQ(read_param_byte(program.state, 19), 25);
    EXPECT_EQ(write_param_byte(program.state, 23, 0x11), 0);
    EXPECT_EQ(program.sim.controller().cell(23), 0x11);
}

TEST(SimCommandLog, KeepsTheLatestCommandsOnly) {
    // A long run must not pile up records: a flood of garbage at 9600 baud, then one read.
    UartPort uart;
    LineSettings wrong_rate = uart_link_settings();
    wrong_rate.baud_rate = 9600;
    uart.port.set_line_settings(wrong_rate);
    const std::vector<uint8_t> flood(kCommandLogCapacity + 10, 0x55);
    uart.port.write(flood.data(), flood.size());
    // The write returns before the bytes have left. The division rounds down and the + 1 makes up
    // for it, so the whole flood is out at 9600 baud before the rate changes.
    uart.sim.clock().pass_ms(static_cast<uint32_t>(flood.size() * byte_time_ns(9600) / kMs + 1));
    uart.port.set_line_settings(uart_link_settings());
    uart.port.set_read_timeouts({3, 0, 100});
    uart.send({0x55, 12});
    EXPECT_EQ(uart.receive(3), (std::vector<uint8_t>{0x55, 12, 102}));
    const auto& log = uart.sim.controller().command_log();
    // The flood alone exceeds the capacity by ten bytes and the read adds one more record, so the
    // oldest ones must have gone while the newest stays at the back.
    ASSERT_EQ(log.size(), kCommandLogCapacity);
    EXPECT_EQ(format_command(log.front()), "uart garbage");
    EXPECT_EQ(format_command(log.back()), "uart read 0C -> 66");
}

struct HandshakeCase {
    const char* name;
    ControllerConfig controller;
    Wiring wiring;
    LinkMode expected_mode;
    const char* expected_log;
};

TEST(SimHandshake, EachBehaviourIsReachedByTheConnectSequence) {
    const HandshakeCase cases[] = {
        {"first handshake", presets::full_featured(), Wiring::UartLink, LinkMode::UartLink,
         "uart wake\nuart wake\nuart wake\nuart connect -> D3\n"},
        {"second handshake only", presets::answers_second_handshake(), Wiring::UartLink,
         LinkMode::UartLink,
         "uart wake\nuart wake\nuart wake\nuart connect\n"
         "uart wake\nuart wake\nuart wake\nuart connect\nuart connect -> D3\n"},
        {"never over UART, not on the adapter", presets::spi_only(), Wiring::UartLink,
         LinkMode::NoLink, ""},
        {"on the SPI adapter", presets::full_featured(), Wiring::SpiAdapter, LinkMode::SpiLink,
         "spi probe -> FC\nspi probe -> FC\n"},
    };
    for (const auto& c : cases) {
        SimProgram program({.controller = c.controller, .wiring = c.wiring});
        // The result is dropped because one case is meant to end without a link; the mode and the
        // log decide instead.
        static_cast<void>(connect_controller(program.state));
        EXPECT_EQ(program.state.link_mode, c.expected_mode) << c.name;
        EXPECT_EQ(program.sim.controller().command_log_text(), c.expected_log) << c.name;
    }
}

TEST(SimHandshake, SecondHandshakeReplyArrivesWithinTheProgramsPause) {
    UartPort uart(presets::answers_second_handshake());
    // The 400 ms total leaves room for the slow answer, and the 3 ms interval does not run until
    // its first byte is in.
    uart.port.set_read_timeouts({3, 0, 400});
    uart.send({0xD2});
    uart.sim.clock().pass_ms(5);
    uart.send({0xD2});
    const uint64_t sent = uart.sim.now_ns();
    EXPECT_EQ(uart.receive(2), (std::vector<uint8_t>{0xD2, 0xD3}));
    const uint64_t waited = uart.sim.now_ns() - sent;
    EXPECT_GT(waited, 40 * kMs);
    EXPECT_LT(waited, 80 * kMs);
}

TEST(SimUartFaults, DroppedReplyByteReadsAsBlank) {
    ControllerConfig controller;
    controller.faults.uart_dropped_reply_byte = 2;
    SimProgram program({.controller = controller, .wiring = Wiring::UartLink});
    ASSERT_EQ(connect_controller(program.state), ConnectResult::Connected);
    // A missing byte reads as 0x20, which a cell could also hold; reply_missing is what tells the
    // two apart.
    EXPECT_EQ(read_param_byte(program.state, 12), 0x20);
    EXPECT_TRUE(program.state.reply_missing);
    program.sim.controller().faults().uart_dropped_reply_byte.reset();
    ASSERT_EQ(connect_controller(program.state), ConnectResult::Connected);
    EXPECT_EQ(read_param_byte(program.state, 12), 102);
}

TEST(SimControllerFaults, StuckCellAndWrongPageShowOnBothLinks) {
    for (Wiring wiring : {Wiring::UartLink, Wiring::SpiAdapter}) {
        SimProgram program({.wiring = wiring});
        ASSERT_EQ(detect_adapter(program.state), 0);
        ASSERT_EQ(connect_controller(program.state), ConnectResult::Connected);
        SimController& controller = program.sim.controller();
        // Set only after connecting, through a reference to the live controller, so the connection
        // itself runs without faults.
        controller.faults().stuck_cell = 14;
        controller.faults().page_remap = PageRemap{4, 5};
        // The write returns 1 because the cell keeps its 20. Cell 19 then takes the same value and
        // returns 0, so the fault stays with the one cell.
        EXPECT_EQ(write_param_byte(program.state, 14, 33), 1);
        EXPECT_EQ(controller.cell(14), 20);
        EXPECT_EQ(write_param_byte(program.state, 19, 33), 0);
        select_page(program.state, 4);
        load_page_byte(program.state, 0, 0x11);
        // The remap sends page 4 to page 5: programming reports 1, page 4 stays without contents,
        // and the loaded 0x11 turns up in page 5.
        EXPECT_EQ(program_page(program.state, 4), 1);
        EXPECT_FALSE(controller.flash_page(4).has_value());
        EXPECT_EQ(controller.flash_page(5).value()[0], 0x11);
    }
}

}  // namespace
}  // namespace vl::sim::test
