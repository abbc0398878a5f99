// The parameter bytes of one Read, read with read_param_byte over each link after a
// connect_controller, against the simulator on the real clock and with the program's own
// monotonic tick clock. Each figure is printed against the protocol's floor:
//   UART: the bytes on the wire at 19200 baud, 10 bits a byte: the two command bytes and the
//         three reply bytes of each read (the UART read has no required pause);
//   SPI:  the required pauses (15 ms a read) plus the clocked bits of its three bytes at the
//         calibrated delay: 4 delay units a bit (5 with the adapter detected) and 2 units of
//         lead-in a byte, each unit 5 x delay_factor modem-status reads at the simulator's
//         cost for one.
// That floor leaves out what the simulator models beyond the protocol: on UART the write and
// read calls, on SPI the line changes and the call of each sample besides the delay's own.
// Target: a ratio of 1.05 or below.
// Each figure is also printed against the same reads in virtual time: every pause, the wire and
// every modelled cost of the port, so that only the program's own time and the system's
// wake-ups are left out. Goal: the virtual time at least 0.97 of the wall time.
// The cells read are compared with the controller's, so a broken link cannot pass for a fast
// one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/real_time_report.h"
#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "line/timing.h"
#include "link/link_commands.h"
#include "link/link_session.h"
#include "params/read_parameters.h"
#include "posix/monotonic_tick_clock.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "sim/simulator.h"
#include "tests/support/chosen_port.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetRatio = 1.05;
constexpr double kVirtualShareGoal = 0.97;
constexpr double kBitsPerByte = 10.0;
constexpr double kUartBaud = 19200.0;
constexpr int kUartBytesPerRead = 2 + 3;  // 0x55 and the address; the three reply bytes
constexpr double kSpiPausesPerReadMs = 15.0;
constexpr int kSpiBytesPerRead = 3;  // 0x55, the address, the answer slot
constexpr int kLeadInUnits = 2;
constexpr int kBitsPerSpiByte = 8;

// The program state on COM1 of a simulator, with the program's real tick clock.
struct Program {
    explicit Program(vl::sim::SimOptions options)
        : sim(std::move(options)), state(sim.serial(), clock, desktop) {
        vl::test::choose_port(state);
    }

    vl::sim::Simulator sim;
    vl::posix::MonotonicTickClock clock;
    vl::headless::ScriptedDesktop desktop;
    vl::ProgramState state;
};

// The addresses the real Read command reads, in its order, taken from the controller's log of
// a Read run in virtual time against the default controller. Empty when that Read failed.
std::vector<uint8_t> read_command_addresses() {
    vl::sim::Simulator sim({.controller = vl::sim::presets::full_featured()});
    vl::headless::ScriptedDesktop desktop;
    vl::ProgramState state(sim.serial(), sim.clock(), desktop);
    vl::test::choose_port(state);
    vl::headless::HeadlessForm form(vl::ids::kMainDialog);
    vl::read_parameters(state, form);
    std::vector<uint8_t> addresses;
    if (desktop.beep_count() != 1 || !desktop.messages().empty()) {
        return addresses;  // the Read did not end with its "OK"
    }
    for (const vl::sim::CommandRecord& record : sim.controller().command_log()) {
        if (record.kind == vl::sim::CommandKind::Read && !record.operands.empty()) {
            addresses.push_back(record.operands.front());
        }
    }
    return addresses;
}

const std::vector<uint8_t>& read_addresses() {
    static const std::vector<uint8_t> addresses = read_command_addresses();
    return addresses;
}

double uart_floor_ms(std::size_t reads) {
    const double byte_ms = kBitsPerByte / kUartBaud * 1000.0;
    return static_cast<double>(reads) * kUartBytesPerRead * byte_ms;
}

double spi_floor_ms(std::size_t reads, const vl::ProgramState& state,
                    const vl::sim::SimCosts& costs) {
    const int units_per_bit = state.port.adapter_detected ? 5 : 4;
    const int units_per_byte = kLeadInUnits + kBitsPerSpiByte * units_per_bit;
    const int factor = state.port.delay_factor < 1 ? 1 : state.port.delay_factor;
    const double unit_ms =
        vl::kDelaySpeedFactor * factor * static_cast<double>(costs.modem_status_ns) / 1e6;
    const double bits_ms = kSpiBytesPerRead * units_per_byte * unit_ms;
    return static_cast<double>(reads) * (kSpiPausesPerReadMs + bits_ms);
}

// What the SPI bits cost beyond the floor in the simulator's model: per bit the line changes
// (data, clock up, clock down, and the adapter's data-high step) and the sample itself.
double spi_line_calls_ms(std::size_t reads, const vl::ProgramState& state,
                         const vl::sim::SimCosts& costs) {
    const int line_sets_per_bit = state.port.adapter_detected ? 4 : 3;
    const double bit_ns = line_sets_per_bit * static_cast<double>(costs.line_set_ns) +
                          static_cast<double>(costs.modem_status_ns);
    return static_cast<double>(reads) * kSpiBytesPerRead * kBitsPerSpiByte * bit_ns / 1e6;
}

// The same reads in virtual time on a fresh simulator with its own clock, after its own
// connect: their length in ms, or a negative value when a cell read back wrong.
double virtual_reads_ms(const vl::sim::SimOptions& real_options) {
    vl::sim::SimOptions options = real_options;
    options.real_time = false;
    vl::sim::Simulator sim(options);
    vl::headless::ScriptedDesktop desktop;
    vl::ProgramState state(sim.serial(), sim.clock(), desktop);
    vl::test::choose_port(state);
    if (vl::connect_controller(state) != vl::ConnectResult::Connected) {
        return -1;
    }
    const uint64_t start_ns = sim.now_ns();
    for (const uint8_t address : read_addresses()) {
        if (vl::read_param_byte(state, address) != sim.controller().cell(address)) {
            return -1;
        }
    }
    return static_cast<double>(sim.now_ns() - start_ns) / 1e6;
}

// Reads every address once per iteration; reports the wall time of one Read, its ratio to the
// floor and the share the same reads take in virtual time.
void run_reads(benchmark::State& bench, Program& program, double floor_ms) {
    const std::vector<uint8_t>& addresses = read_addresses();
    if (addresses.empty()) {
        bench.SkipWithError("the Read in virtual time failed: no address list");
        return;
    }
    std::vector<uint8_t> got(addresses.size());
    double total_ms = 0;
    int64_t rounds = 0;
    for (auto _ : bench) {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            got[i] = vl::read_param_byte(program.state, addresses[i]);
        }
        total_ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++rounds;
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            if (got[i] != program.sim.controller().cell(addresses[i])) {
                bench.SkipWithError("a cell read back wrong");
                return;
            }
        }
    }
    const double wall_ms = rounds > 0 ? total_ms / static_cast<double>(rounds) : 0;
    const double virtual_ms = virtual_reads_ms(program.sim.options());
    if (virtual_ms < 0) {
        bench.SkipWithError("the reads in virtual time failed");
        return;
    }
    bench.counters["reads"] = static_cast<double>(addresses.size());
    vl::bench::report_against_floor(bench, wall_ms, floor_ms, virtual_ms, kTargetRatio,
                                    kVirtualShareGoal);
}

void BM_ReadCellsUart(benchmark::State& bench) {
    Program program(
        vl::bench::real_time_options(vl::sim::presets::full_featured(), vl::sim::Wiring::UartLink));
    if (vl::connect_controller(program.state) != vl::ConnectResult::Connected ||
        program.state.link_mode != vl::LinkMode::UartLink) {
        bench.SkipWithError("no UART link");
        return;
    }
    run_reads(bench, program, uart_floor_ms(read_addresses().size()));
}

void BM_ReadCellsSpi(benchmark::State& bench) {
    Program program(
        vl::bench::real_time_options(vl::sim::presets::spi_only(), vl::sim::Wiring::SpiAdapter));
    if (vl::connect_controller(program.state) != vl::ConnectResult::Connected ||
        program.state.link_mode != vl::LinkMode::SpiLink) {
        bench.SkipWithError("no SPI link");
        return;
    }
    const vl::sim::SimCosts& costs = program.sim.options().costs;
    const std::size_t reads = read_addresses().size();
    run_reads(bench, program, spi_floor_ms(reads, program.state, costs));
    // Shows how much of the time above the floor the line calls account for.
    bench.counters["line_calls_ms"] = spi_line_calls_ms(reads, program.state, costs);
}

BENCHMARK(BM_ReadCellsUart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_ReadCellsSpi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
