// The whole "Prozessor-Info" command, run through the main window's command table against the
// simulator on the real clock with the program's own monotonic tick clock, each time from the
// state a Read leaves: the SPI link found and the firmware running. (The command leaves the
// chip held in reset, so the firmware is restarted before each run, outside the time taken;
// without that the next connection would wait out the UART handshake's read time-outs.)
// Printed against its floor:
//   waits: the adapter detection (2 x 150 ms) before the connection and in each session, the
//          quick probe's three 5 ms pauses, in each session the delay calibration's 50 ms and
//          the short reset pulse (100 + 1 + 100 ms), and the restart between them (100 +
//          500 ms);
//   bits:  the clocked bits at the calibrated delay: the probes' four bytes, each session's
//          Programming Enable and three signature reads, the three fuse and lock reads; 5
//          delay units a bit with the adapter detected, 2 units of lead-in a probe byte, each
//          unit 5 x delay_factor modem-status reads at the simulator's cost for one.
// Target: a ratio of 1.05 or below. The Info box is compared with the chip's bytes each time,
// so that a broken command cannot pass for a fast one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/main_window_commands.h"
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

class MainWindow : public vl::DialogHandler {
  public:
    explicit MainWindow(vl::ProgramState& state) : state_(state) {}
    void on_init(vl::DialogWindow&) override {}
    void on_command(vl::DialogWindow& window, int command) override {
        vl::run_main_window_command(state_, window, command);
    }

  private:
    vl::ProgramState& state_;
};

struct Program {
    explicit Program(vl::sim::SimOptions options)
        : sim(std::move(options)), state(sim.serial(), clock, desktop) {
        vl::test::choose_port(state);
        state.main_window = &form;
        form.init();
    }

    vl::sim::Simulator sim;
    vl::posix::MonotonicTickClock clock;
    vl::headless::ScriptedDesktop desktop;
    vl::ProgramState state;
    MainWindow handler{state};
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

void BM_ProcessorInfo(benchmark::State& bench) {
    vl::sim::SimOptions options;
    options.real_time = true;
    options.record_trace = false;
    options.controller = vl::sim::presets::spi_only();
    Program program(options);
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
        const std::size_t boxes = program.desktop.messages().size();
        const auto start = Clock::now();
        program.form.choose_menu(vl::ids::kMenuProcessorInfo);
        total_ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++rounds;
        const auto& messages = program.desktop.messages();
        if (messages.size() != boxes + 1 || messages.back().caption != "Info:" ||
            messages.back().text != kExpectedInfo) {
            bench.SkipWithError("the command did not end with the chip's Info box");
            return;
        }
    }
    const double wall_ms = rounds > 0 ? total_ms / static_cast<double>(rounds) : 0;
    const double floor = floor_ms(program.state, program.sim.options().costs);
    const double ratio = wall_ms / floor;
    bench.counters["wall_ms"] = wall_ms;
    bench.counters["floor_ms"] = floor;
    bench.counters["ratio"] = ratio;
    char label[96];
    std::snprintf(label, sizeof label, "ratio %.3f against %.2f: %s", ratio, kTargetRatio,
                  ratio <= kTargetRatio ? "within" : "ABOVE");
    bench.SetLabel(label);
}

BENCHMARK(BM_ProcessorInfo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
