#pragma once
// What the benchmarks that run a command against the simulator on the real clock share: the
// simulator's options for such a run, and the report of one run's wall time against its floor
// (what the protocol cannot go below) and against the same run in virtual time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>

#include "sim/simulator.h"

namespace vl::bench {

// The simulator on the real clock, the program with its own tick clock, no line trace.
inline sim::SimOptions real_time_options(sim::ControllerConfig controller, sim::Wiring wiring) {
    sim::SimOptions options;
    options.real_time = true;
    options.program_has_own_clock = true;
    options.controller = std::move(controller);
    options.wiring = wiring;
    options.record_trace = false;
    return options;
}

// Counters and label: the wall time against the floor (target: a ratio at most target_ratio)
// and the virtual time as a share of the wall time (goal: at least share_goal).
inline void report_against_floor(benchmark::State& bench, double wall_ms, double floor_ms,
                                 double virtual_ms, double target_ratio, double share_goal) {
    const double ratio = wall_ms / floor_ms;
    const double share = virtual_ms / wall_ms;
    bench.counters["wall_ms"] = wall_ms;
    bench.counters["floor_ms"] = floor_ms;
    bench.counters["ratio"] = ratio;
    bench.counters["virtual_ms"] = virtual_ms;
    bench.counters["virtual_share"] = share;
    char label[160];
    std::snprintf(label, sizeof label,
                  "floor ratio %.3f against %.2f: %s; virtual %.3f of wall against %.2f: %s", ratio,
                  target_ratio, ratio <= target_ratio ? "within" : "ABOVE", share, share_goal,
                  share >= share_goal ? "within" : "BELOW");
    bench.SetLabel(label);
}

}  // namespace vl::bench
