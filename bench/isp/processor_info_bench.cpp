// The whole "Prozessor-Info" command, chosen from the menu of the program's own main window (its
// handler and command table) against the simulator on the real clock with the program's own
// monotonic tick clock, each time from the state a Read leaves: the SPI link found and the
// firmware running. (The command leaves the chip held in reset, so the firmware is restarted
// before each run, outside the time taken; without that the next connection would wait out the
// UART handshake's read time-outs.)
// Printed against its floor:
//   waits: the adapter detection (2 x 150 ms) before the connection and in each session, the
//          quick probe's three 5 ms pauses, in each session the delay calibration's 50 ms and
//          the short reset pulse (100 + 1 + 100 ms), and the restart between them (100 +
//          500 ms);
//   bits:  the clocked bits at the calibrated delay: the probes' four bytes, each session's
//          Programming Enable and three signature reads, the three fuse and lock reads; 5
//          delay units a bit with the adapter detected, 2 units of lead-in a probe byte, each
//          unit 5 x delay_factor modem-status reads at the simulator's cost for one.
// That floor leaves out what the simulator models beyond the protocol: the line changes, the
// call of each sample, the opening and setting of the port. Target: a ratio of 1.05 or below.
// So the figure is also printed against the same command in virtual time: every pause and every
// modelled cost of the port, which leaves out only the program's own time and the system's
// wake-ups. Goal: the virtual time at least 0.97 of the wall time.
// The Info box is compared with the chip's bytes each time, so that a broken command cannot
// pass for a fast one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/shell.h"
#include "bench/real_time_report.h"
#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "line/adapter.h"
#include "line/timing.h"
#include "link/link_session.h"
#include "posix/monotonic_tick_clock.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "sim/simulator.h"
#include "tests/support/chosen_port.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetRatio = 1.05;
constexpr double kVirtualShareGoal = 0.97;
constexpr double kDetectionMs = 2 * 150.0;
constexpr double kPacedProbeMs = 3 * 5.0;
constexpr double kCalibrationMs = 50.0;
constexpr double kShortResetPulseMs = 100.0 + 1.0 + 100.0;
constexpr double kRestartMs = 100.0 + 500.0;
constexpr double kWaitsMs = kDetectionMs + kPacedProbeMs +
                            2 * (kDetectionMs + kCalibrationMs + kShortResetPulseMs) + kRestartMs;
constexpr int kProbeBytes = 4;           // the quick check's two, the probe between the sessions
constexpr int kSessionInstructions = 4;  // Programming Enable, three signature reads
constexpr int kReadInstructions = 3;     // fuse high, fuse low, lock bits
constexpr int kBitsPerInstruction = 32;
constexpr int kLeadInUnits = 2;
constexpr int kUnitsPerBit = 5;  // with the adapter detected

const std::string kExpectedInfo =
    "Vendor Code: 1E\nPart Family: 93\nPart Number: 07\n\nLockbits: FF\nFuse HB: C1\n"
    "Fuse LB: 3F\n";

// The program on COM1 of a simulator, with its own main window handler: on the real clock with
// the program's own monotonic tick clock, in virtual time with the simulator's.
struct Program {
    explicit Program(vl::sim::SimOptions options)
        : sim(std::move(options)), state(sim.serial(), clock_of_run(), desktop) {
        vl::test::choose_port(state);
        form.init();
    }
    vl::TickClock& clock_of_run() {
        return sim.options().real_time ? static_cast<vl::TickClock&>(real_clock) : sim.clock();
    }
    // Milliseconds on the clock of the run.
    double now_ms() {
        if (sim.options().real_time) {
            return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch())
                .count();
        }
        return static_cast<double>(sim.now_ns()) / 1e6;
    }

    vl::sim::Simulator sim;
    vl::posix::MonotonicTickClock real_clock;
    vl::headless::ScriptedDesktop desktop;
    vl::ProgramState state;
    vl::MainWindowHandler handler{state, vl::PortAtStart::GivenByFrontEnd};
    vl::headless::HeadlessForm form{vl::ids::kMainDialog, &handler};
};

double floor_ms(const vl::ProgramState& state, const vl::sim::SimCosts& costs) {
    const int factor = state.port.delay_factor < 1 ? 1 : state.port.delay_factor;
    const double unit_ms =
        vl::kDelaySpeedFactor * factor * static_cast<double>(costs.modem_status_ns) / 1e6;
    const int instruction_bits =
        (2 * kSessionInstructions + kReadInstructions) * kBitsPerInstruction;
    const int probe_units = kProbeBytes * (kLeadInUnits + 8 * kUnitsPerBit);
    return kWaitsMs + (instruction_bits * kUnitsPerBit + probe_units) * unit_ms;
}

// The command once, from the state a Read leaves: its length in ms on the clock of the run, or
// a negative value when it did not end with the chip's Info box.
double processor_info_ms(Program& program) {
    const std::size_t boxes = program.desktop.messages().size();
    const double start_ms = program.now_ms();
    program.form.choose_menu(vl::ids::kMenuProcessorInfo);
    const double length_ms = program.now_ms() - start_ms;
    const auto& messages = program.desktop.messages();
    if (messages.size() != boxes + 1 || messages.back().caption != "Info:" ||
        messages.back().text != kExpectedInfo) {
        return -1;
    }
    return length_ms;
}

vl::sim::SimOptions spi_only(bool real_time) {
    vl::sim::SimOptions options;
    options.real_time = real_time;
    options.program_has_own_clock = real_time;
    options.record_trace = false;
    options.controller = vl::sim::presets::spi_only();
    return options;
}

// The command in virtual time, after a connect and a restart as in the timed runs.
double virtual_processor_info_ms() {
    Program program(spi_only(false));
    if (vl::connect_controller(program.state) != vl::ConnectResult::Connected) {
        return -1;
    }
    vl::restart_controller(program.state);
    return processor_info_ms(program);
}

void BM_ProcessorInfo(benchmark::State& bench) {
    Program program(spi_only(true));
    if (vl::connect_controller(program.state) != vl::ConnectResult::Connected) {
        bench.SkipWithError("no SPI link");
        return;
    }
    double total_ms = 0;
    int64_t rounds = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        vl::restart_controller(program.state);
        bench.ResumeTiming();
        const double length_ms = processor_info_ms(program);
        if (length_ms < 0) {
            bench.SkipWithError("the command did not end with the chip's Info box");
            return;
        }
        total_ms += length_ms;
        ++rounds;
    }
    const double virtual_ms = virtual_processor_info_ms();
    if (virtual_ms < 0) {
        bench.SkipWithError("the command in virtual time did not end with the Info box");
        return;
    }
    const double wall_ms = rounds > 0 ? total_ms / static_cast<double>(rounds) : 0;
    vl::bench::report_against_floor(bench, wall_ms,
                                    floor_ms(program.state, program.sim.options().costs),
                                    virtual_ms, kTargetRatio, kVirtualShareGoal);
}

BENCHMARK(BM_ProcessorInfo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
