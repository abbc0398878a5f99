// The simulated port and adapter: names and opening, the driver's own line changes, the
// DTR -> DSR loop and its faults, a closed device, and the time base.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/timing.h"
#include "link/link_commands.h"
#include "link/link_session.h"
#include "platform/forwarding_serial_device.h"
#include "tests/sim/sim_fixture.h"
#include "tests/support/event_lines.h"

namespace vl::sim::test {
namespace {

using vl::test::one_event_a_line;

TEST(SimPort, OpensTheEightPortNamesOnceEach) {
    Simulator sim;
    for (const char* name : {"COM1", "COM8"}) {
        EXPECT_TRUE(sim.serial().open(name)) << name;
        EXPECT_FALSE(sim.serial().open(name)) << name << " is held";
        sim.serial().close();
    }
    for (const char* name : {"COM0", "COM9", "COM10", "com1", "/dev/ttyS0", ""}) {
        EXPECT_FALSE(sim.serial().open(name)) << name;
    }
}

TEST(SimPort, PortThatCannotBeOpenedGivesTheInitError) {
    for (const bool held_elsewhere : {true, false}) {
        SimProgram program;
        bool& switch_on = held_elsewhere ? program.sim.options().port_openable
                                         : program.sim.options().port_present;
        switch_on = false;
        EXPECT_EQ(open_adapter_port(program.state), 1) << held_elsewhere;
        EXPECT_EQ(program.state.last_error_text, "COM-Init-Error!") << held_elsewhere;
        switch_on = true;
        EXPECT_EQ(open_adapter_port(program.state), 0) << held_elsewhere;
    }
}

TEST(SimPort, OpenRaisesDtrAndRtsAndCloseDropsTheBreak) {
    SimProgram program;
    ASSERT_EQ(open_adapter_port(program.state), 0);
    restart_controller(program.state);
    program.state.serial.set_line_settings(uart_link_settings());
    close_adapter_port(program.state);
    EXPECT_EQ(one_event_a_line(program.sim.trace_text(
                  {.sources = {LineSource::Open, LineSource::Close, LineSource::Dtr,
                               LineSource::Rts, LineSource::Break, LineSource::Baud}})),
              one_event_a_line(
                  "open DTR1 RTS1 baud1200 BRK0 DTR1 RTS0 BRK1 baud19200 DTR0 RTS0 BRK0 close"));
    EXPECT_FALSE(program.sim.controller().running());
}

TEST(SimPort, ClosedDeviceFailsChangesNoLineButCostsTime) {
    Simulator sim;
    SerialDevice& port = sim.serial();
    LineSettings settings;
    uint32_t status = 0;
    uint8_t byte = 0x55;
    const uint64_t before = sim.now_ns();
    EXPECT_FALSE(port.set_dtr(true));
    EXPECT_FALSE(port.set_rts(true));
    EXPECT_FALSE(port.set_break(true));
    EXPECT_FALSE(port.get_modem_status(status));
    EXPECT_FALSE(port.get_line_settings(settings));
    EXPECT_FALSE(port.set_line_settings(settings));
    EXPECT_FALSE(port.set_read_timeouts({3, 0, 5}));
    EXPECT_EQ(port.write(&byte, 1), 0U);
    EXPECT_EQ(port.read(&byte, 1), 0U);
    EXPECT_TRUE(sim.trace().empty());
    EXPECT_FALSE(sim.controller().running());
    const SimCosts& costs = sim.options().costs;
    EXPECT_EQ(sim.now_ns() - before, 3 * costs.line_set_ns + costs.modem_status_ns +
                                         3 * costs.settings_ns + costs.write_call_ns +
                                         costs.read_call_ns);
}

TEST(SimPort, VanishedPortFailsEveryCallUntilItIsOpenedAnew) {
    // An adapter pulled out while the port is open: its lines go with it (the controller drops
    // into reset, DSR falls), every call on the old handle fails, and the port opens again
    // only once it is back.
    SimProgram program;
    ASSERT_EQ(detect_adapter(program.state), 0);
    restart_controller(program.state);
    ASSERT_TRUE(program.sim.controller().running());
    program.sim.clear_trace();
    SerialDevice& port = program.sim.serial();
    uint32_t status = 0;
    uint8_t byte = 0x55;
    program.sim.options().port_present = false;
    EXPECT_FALSE(port.set_dtr(false));
    EXPECT_FALSE(port.get_modem_status(status));
    EXPECT_EQ(port.write(&byte, 1), 0U);
    EXPECT_EQ(port.read(&byte, 1), 0U);
    EXPECT_FALSE(program.sim.controller().running());
    EXPECT_TRUE(port.is_open()) << "the handle is held until it is closed";
    program.sim.options().port_present = true;
    EXPECT_FALSE(port.get_modem_status(status)) << "the old handle stays dead";
    port.close();
    EXPECT_TRUE(port.open("COM1"));
    EXPECT_TRUE(port.get_modem_status(status));
    EXPECT_EQ(program.sim.trace_text(), "DSR0 close open DTR1 DSR1 RTS1");
}

TEST(SimPort, SessionOnAVanishedPortEndsInTheReopen) {
    for (Wiring wiring : {Wiring::SpiAdapter, Wiring::UartLink}) {
        SimProgram program({.wiring = wiring});
        ASSERT_EQ(connect_controller(program.state), ConnectResult::Connected);
        program.sim.options().port_present = false;
        EXPECT_EQ(connect_controller(program.state), ConnectResult::PortUnusable);
        EXPECT_EQ(program.state.last_error_text, "COM-Init-Error!");
        EXPECT_TRUE(program.desktop.boxes.empty());
        program.sim.options().port_present = true;
        EXPECT_EQ(connect_controller(program.state), ConnectResult::Connected);
    }
}

TEST(SimTrace, TextNamesEachEventAndItsTime) {
    const std::vector<LineEvent> events = {
        {0, LineSource::Open, 1},
        {10'000, LineSource::Dtr, 1},
        {20'000, LineSource::Rts, 0},
        {1'234'567, LineSource::Break, 1},
        {2'000'000, LineSource::Cts, 1},
        {2'000'000, LineSource::Dsr, 0},
        {3'000'000, LineSource::Baud, 19200},
        {3'000'000, LineSource::Timeouts, 400},
        {4'000'000, LineSource::Tx, 0xD0},
        {5'000'000, LineSource::Rx, 0x0D},
        {6'000'000, LineSource::Close, 0},
        {7'000'000, LineSource::Open, 0},
    };
    EXPECT_EQ(format_trace(events, {}),
              "open DTR1 RTS0 BRK1 CTS1 DSR0 baud19200 timeouts400 TX:D0 RX:0D close open-failed");
    EXPECT_EQ(format_trace(events, {.sources = {LineSource::Break, LineSource::Rx},
                                    .with_times = true,
                                    .origin_ns = 1'000'000}),
              "BRK1@0.234 RX:0D@4.000");
}

struct LoopCase {
    const char* name;
    bool adapter_present;
    std::optional<bool> dsr_stuck;
    int expected;
    const char* dsr_trace;
};

TEST(SimAdapter, DsrFollowsDtrOnlyThroughAWorkingAdapter) {
    const LoopCase cases[] = {
        {"adapter", true, std::nullopt, 0, "DSR1 DSR0"},
        {"no adapter", false, std::nullopt, 1, ""},
        {"DSR stuck high", true, true, 1, "DSR1"},
        {"DSR stuck low", true, false, 1, ""},
    };
    for (const auto& c : cases) {
        SimProgram program({.adapter_present = c.adapter_present, .dsr_stuck = c.dsr_stuck});
        EXPECT_EQ(detect_adapter(program.state), c.expected) << c.name;
        EXPECT_EQ(program.state.port.adapter_detected, c.expected == 0) << c.name;
        EXPECT_EQ(program.sim.trace_text({.sources = {LineSource::Dsr}}), c.dsr_trace) << c.name;
        if (c.expected != 0) {
            EXPECT_EQ(program.state.last_error_text, "No Adaptor found at COM1\n") << c.name;
        }
    }
}

TEST(SimAdapter, WithoutTheAdapterTheControllerIsOutOfReach) {
    // The adapter carries both links: unplugged, neither the UART handshake nor the probe
    // reaches the controller, and the session ends in the adapter check.
    for (Wiring wiring : {Wiring::SpiAdapter, Wiring::UartLink}) {
        const char* name = wiring == Wiring::SpiAdapter ? "SPI adapter" : "UART link";
        SimProgram program({.wiring = wiring, .adapter_present = false});
        EXPECT_EQ(connect_controller(program.state), ConnectResult::AdapterMissing) << name;
        EXPECT_EQ(program.state.link_mode, LinkMode::NoLink) << name;
        EXPECT_EQ(program.state.last_error_text, "No Adaptor found at COM1\n") << name;
        restart_controller(program.state);
        EXPECT_EQ(probe_device(program.state), 0x00) << name;
        EXPECT_EQ(program.sim.controller().command_log_text(), "") << name;
    }
}

TEST(SimTime, CalibrationFactorFollowsTheCostOfALineSample) {
    SimCosts three_times;
    three_times.tick_read_ns = 50;
    three_times.modem_status_ns = 600;
    const struct {
        SimCosts costs;
        int factor;
    } cases[] = {{SimCosts{}, 1}, {SimCosts::twice_as_fast(), 2}, {three_times, 3}};
    for (const auto& c : cases) {
        SimProgram program({.costs = c.costs});
        ASSERT_EQ(open_adapter_port(program.state), 0);
        calibrate_delay(program.state);
        EXPECT_EQ(program.state.port.delay_factor, c.factor) << c.costs.modem_status_ns;
    }
}

TEST(SimTime, TickWrapsAround) {
    SimProgram program({.tick_start_ms = 0xFFFFFFF0U});
    const uint64_t before = program.sim.now_ns();
    wait_ms(program.state, 50);
    const uint64_t waited = program.sim.now_ns() - before;
    EXPECT_GE(waited, 50'000'000U);
    EXPECT_LT(waited, 51'000'000U);
    EXPECT_LT(program.sim.clock().tick_ms(), 100U);
}

TEST(SimTime, TickMovesOnEvenWhenEveryCostIsZero) {
    // A loop that reads the tick until it moves must end, as on a real clock.
    SimCosts free_of_cost;
    free_of_cost = {0, 0, 0, 0, 0, 0, 0, 0};
    Simulator sim({.costs = free_of_cost});
    const uint32_t start = sim.clock().tick_ms();
    int reads = 0;
    while (sim.clock().tick_ms() == start && reads < 10'000'000) {
        ++reads;
    }
    EXPECT_NE(sim.clock().tick_ms(), start);
}

TEST(SimTime, VirtualRunRepeatsToTheNanosecond) {
    // Nothing in the model may depend on the real clock: the same calls give the same events
    // at the same moments, on both links.
    for (Wiring wiring : {Wiring::SpiAdapter, Wiring::UartLink}) {
        auto run = [wiring] {
            auto program = std::make_unique<SimProgram>(SimOptions{.wiring = wiring});
            EXPECT_EQ(detect_adapter(program->state), 0);
            EXPECT_EQ(connect_controller(program->state), ConnectResult::Connected);
            read_param_byte(program->state, 12);
            EXPECT_EQ(write_param_byte(program->state, 13, 0xFC), 0);
            return program;
        };
        const auto first = run();
        const auto second = run();
        // Both one entry a line, each with its nanosecond.
        auto timed_trace = [](SimProgram& program) {
            std::string text;
            for (const LineEvent& event : program.sim.trace()) {
                text += std::to_string(event.time_ns) + " " + format_event(event, {}) + "\n";
            }
            return text;
        };
        auto command_times = [](SimProgram& program) {
            std::string text;
            for (const auto& record : program.sim.controller().command_log()) {
                text += std::to_string(record.time_ns) + "\n";
            }
            return text;
        };
        EXPECT_EQ(timed_trace(*first), timed_trace(*second));
        EXPECT_EQ(first->sim.now_ns(), second->sim.now_ns());
        EXPECT_EQ(command_times(*first), command_times(*second));
        EXPECT_EQ(first->sim.controller().command_log_text(),
                  second->sim.controller().command_log_text());
        EXPECT_EQ(first->sim.controller().cell(13), 0xFC);
    }
}

TEST(SimTime, RealTimeRunsTheSameModelOnTheMonotonicClock) {
    SimProgram program({.real_time = true, .record_trace = false});
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(detect_adapter(program.state), 0);
    restart_controller(program.state);
    EXPECT_EQ(probe_device(program.state), 0xFC);
    // detect_adapter waits 300 ms, restart_controller 600 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_GE(program.sim.now_ns(), 900'000'000U);
    EXPECT_TRUE(program.sim.trace().empty());
}

// A port in front of the simulated one passes on the optional services too: the line counter
// that the speed measurement counts with must not vanish behind a gate or a test double.
TEST(SimPort, APortInFrontPassesOnTheLineCounter) {
    Simulator sim;
    ForwardingSerialDevice front(sim.serial());
    ASSERT_TRUE(front.open("COM1"));
    CtsChangeCount direct;
    CtsChangeCount forwarded;
    ASSERT_TRUE(sim.serial().get_cts_change_count(direct));
    ASSERT_TRUE(front.get_cts_change_count(forwarded));
    EXPECT_EQ(forwarded.changes, direct.changes);
    EXPECT_EQ(forwarded.cts_on, direct.cts_on);
}

}  // namespace
}  // namespace vl::sim::test
