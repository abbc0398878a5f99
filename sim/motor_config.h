#pragma once
// How the simulated controller's motor runs once the program has released it: after a start
// delay it turns through stretches of steady speed, and the controller reports each electrical
// revolution as one pulse on its data-out line.

#include <cstdint>
#include <vector>

namespace vl::sim {

// A stretch of the run at one electrical frequency (0: the motor stands for that long).
struct MotorStretch {
    double electrical_hz = 0.0;
    uint64_t duration_ns = 0;
};

struct MotorConfig {
    // From the release (reset rising with clock and data high) to the first stretch.
    uint64_t start_delay_ns = 2'000'000'000;
    // The stretches one after another; after the last one the motor stands. No stretch at all:
    // a motor that never starts.
    std::vector<MotorStretch> run = {{400.0, 8'000'000'000}, {600.0, 8'000'000'000}};
    // The share of each electrical revolution that the pulse is high.
    double high_fraction = 0.5;
};

}  // namespace vl::sim
