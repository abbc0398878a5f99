// The speed measurement against the simulated motor, on both ways of counting its pulses:
// reading the port driver's count of CTS changes about once a millisecond with sleeps between,
// or sampling the line as fast as it answers.
//
//   BM_CpuShare: a whole measurement on the simulator in real time, as `vlsetup --simulate`
//   runs it: the motor starts 1 s after the release and turns at 500 Hz for 20 s. The figure
//   is the process's processor time over the wall time of the run. Target on the counter path:
//   under 5 % of one core. (The sampling path has no target: it is the busy loop the counter
//   replaces.) The shown windows are checked to hold the pulses the motor sent.
//
//   BM_HighestExactFrequency: in virtual time, one 2000 ms window of a pulse train at 50 %
//   that lies wholly inside it; the frequency is raised by doubling, then narrowed down to 1 %,
//   until the count differs from the pulses sent. Two port profiles: a native UART (a sample
//   costs 2 us) and a USB adapter (each sample a round trip of 1 ms). The search stops at
//   1.64 MHz; the simulated driver counts every change, so the counter path's limit is then
//   the driver's own, not the program's.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/timing.h"
#include "motor/pulse_counter.h"
#include "motor/speed_figures.h"
#include "motor/speed_measurement.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "sim/simulator.h"
#include "tests/support/chosen_port.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kCpuShareTarget = 0.05;
constexpr uint64_t kNsPerMs = 1'000'000;
constexpr uint64_t kNsPerSecond = 1'000'000'000;
constexpr double kRunHz = 500.0;
constexpr uint64_t kRunNs = 20 * kNsPerSecond;
constexpr uint64_t kStartDelayNs = kNsPerSecond;
constexpr double kLowestTriedHz = 100.0;
// 100 Hz doubled 14 times.
constexpr double kHighestTriedHz = kLowestTriedHz * (1 << 14);
constexpr double kSearchResolution = 0.01;

vl::sim::ControllerConfig motor_controller(vl::sim::MotorConfig motor) {
    vl::sim::ControllerConfig config = vl::sim::presets::with_lock_byte(0xFD);
    config.motor = std::move(motor);
    return config;
}

vl::sim::SimOptions options(vl::sim::MotorConfig motor, bool counter_path, bool real_time,
                            vl::sim::SimCosts costs = {}) {
    vl::sim::SimOptions options;
    options.real_time = real_time;
    options.record_trace = false;
    options.costs = costs;
    options.counts_line_changes = counter_path;
    options.controller = motor_controller(std::move(motor));
    return options;
}

struct Program {
    explicit Program(vl::sim::SimOptions sim_options)
        : sim(std::move(sim_options)), state(sim.serial(), sim.clock(), desktop) {
        vl::test::choose_port(state);
        state.motor = {2, 1.0f};
    }

    vl::sim::Simulator sim;
    vl::headless::ScriptedDesktop desktop;
    vl::ProgramState state;
};

// The measurement dialog, keeping the electrical speeds it showed.
class SpeedDialog : public vl::headless::HeadlessForm {
  public:
    SpeedDialog() : HeadlessForm(vl::ids::kSpeedDialog) {}
    void set_item_text(int id, std::string_view text) override {
        HeadlessForm::set_item_text(id, text);
        if (id == vl::ids::kElectricalSpeedField && text != " ") {
            electrical_rpm.emplace_back(text);
        }
    }
    std::vector<std::string> electrical_rpm;
};

double processor_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_CpuShare(benchmark::State& bench) {
    const bool counter_path = bench.range(0) != 0;
    double share = 0;
    for (auto _ : bench) {
        Program program(
            options({kStartDelayNs, {{kRunHz, kRunNs}}, 0.5}, counter_path, /*real_time=*/true));
        SpeedDialog dialog;
        const double cpu_start = processor_seconds();
        const auto wall_start = Clock::now();
        vl::run_speed_measurement(program.state, dialog);
        const double wall = std::chrono::duration<double>(Clock::now() - wall_start).count();
        share = (processor_seconds() - cpu_start) / wall;
        uint64_t counted = 0;
        for (const std::string& rpm : dialog.electrical_rpm) {
            counted += std::stoull(rpm) / vl::kElectricalRpmPerPulse;
        }
        const uint64_t sent = program.sim.controller().motor().pulses();
        if (dialog.electrical_rpm.empty()) {
            bench.SkipWithError("the measurement showed no window");
            return;
        }
        bench.counters["windows"] = static_cast<double>(dialog.electrical_rpm.size());
        bench.counters["pulses_counted"] = static_cast<double>(counted);
        bench.counters["pulses_sent"] = static_cast<double>(sent);
        bench.counters["wall_s"] = wall;
    }
    bench.counters["cpu_share_pct"] = share * 100.0;
    char label[160];
    const auto pulses = [&bench](const char* name) {
        return static_cast<unsigned long long>(bench.counters[name].value);
    };
    // The first pulse, and those before the first window starts, count in no window.
    if (counter_path) {
        std::snprintf(label, sizeof label,
                      "counter path: %.2f %% of a core (target under %.0f %%): %s; %llu of %llu "
                      "pulses in the windows",
                      share * 100.0, kCpuShareTarget * 100.0,
                      share < kCpuShareTarget ? "within" : "OVER", pulses("pulses_counted"),
                      pulses("pulses_sent"));
    } else {
        std::snprintf(label, sizeof label,
                      "sampling path: %.2f %% of a core (no target: the busy loop); %llu of %llu "
                      "pulses in the windows",
                      share * 100.0, pulses("pulses_counted"), pulses("pulses_sent"));
    }
    bench.SetLabel(label);
}
BENCHMARK(BM_CpuShare)
    ->ArgName("counter")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// One window over a train that starts 3 ms into it and ends 7 ms before its end.
bool counted_exactly(double hz, bool counter_path, const vl::sim::SimCosts& costs) {
    Program program(options({3 * kNsPerMs, {{hz, 1990 * kNsPerMs}}, 0.5}, counter_path,
                            /*real_time=*/false, costs));
    vl::ProgramState& state = program.state;
    if (vl::detect_adapter(state) != 0) {
        return false;
    }
    vl::release_motor(state);
    vl::PulseCounter counter(state);
    const uint32_t start = vl::next_tick_edge(state);
    counter.restart();
    const uint32_t counted = counter.count_window(start, vl::kCountingWindowMs, false);
    const uint64_t sent = program.sim.controller().motor().pulses();
    return sent > 0 && counted == sent;
}

double highest_exact_hz(bool counter_path, const vl::sim::SimCosts& costs) {
    double good = 0;
    double bad = 0;
    for (double hz = kLowestTriedHz; hz <= kHighestTriedHz; hz *= 2) {
        if (!counted_exactly(hz, counter_path, costs)) {
            bad = hz;
            break;
        }
        good = hz;
    }
    if (bad == 0 || good == 0) {
        return good;
    }
    while ((bad - good) / good > kSearchResolution) {
        const double middle = (good + bad) / 2;
        (counted_exactly(middle, counter_path, costs) ? good : bad) = middle;
    }
    return good;
}

vl::sim::SimCosts usb_adapter_costs() {
    vl::sim::SimCosts costs;
    costs.modem_status_ns = kNsPerMs;
    return costs;
}

void BM_HighestExactFrequency(benchmark::State& bench) {
    const bool counter_path = bench.range(0) != 0;
    const bool usb = bench.range(1) != 0;
    const vl::sim::SimCosts costs = usb ? usb_adapter_costs() : vl::sim::SimCosts{};
    double hz = 0;
    for (auto _ : bench) {
        hz = highest_exact_hz(counter_path, costs);
    }
    bench.counters["highest_exact_hz"] = hz;
    char label[128];
    std::snprintf(label, sizeof label, "%s, %s: exact up to %.0f Hz%s",
                  counter_path ? "counter path" : "sampling path",
                  usb ? "USB adapter (1 ms a sample)" : "native UART (2 us a sample)", hz,
                  hz >= kHighestTriedHz ? " (the highest tried)" : "");
    bench.SetLabel(label);
}
BENCHMARK(BM_HighestExactFrequency)
    ->ArgNames({"counter", "usb"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
