#include "sim/sim_motor.h"

#include <algorithm>
#include <cmath>

namespace vl::sim {
namespace {

constexpr double kNsPerSecond = 1e9;

uint64_t rounded_ns(double ns) {
    return static_cast<uint64_t>(std::llround(ns));
}

}  // namespace

void SimMotor::start(const MotorConfig& config, uint64_t release_ns) {
    config_ = config;
    engaged_ = true;
    stretch_ = 0;
    stretch_start_ns_ = release_ns + config_.start_delay_ns;
    pulse_in_stretch_ = 0;
    next_is_rise_ = true;
    pulses_ = 0;
    find_next_edge();
}

void SimMotor::stop() {
    engaged_ = false;
    next_edge_ns_.reset();
}

bool SimMotor::take_edge() {
    const bool level = next_is_rise_;
    if (!next_is_rise_) {
        ++pulse_in_stretch_;
        ++pulses_;
    }
    next_is_rise_ = !next_is_rise_;
    find_next_edge();
    return level;
}

void SimMotor::find_next_edge() {
    while (engaged_ && stretch_ < config_.run.size()) {
        const MotorStretch& stretch = config_.run[stretch_];
        if (stretch.electrical_hz > 0.0) {
            const double period_ns = kNsPerSecond / stretch.electrical_hz;
            const uint64_t rise =
                stretch_start_ns_ + rounded_ns(static_cast<double>(pulse_in_stretch_) * period_ns);
            // A pulse lasts at least a nanosecond, so that its fall comes after its rise.
            const uint64_t fall =
                rise + std::max<uint64_t>(1, rounded_ns(config_.high_fraction * period_ns));
            if (fall < stretch_start_ns_ + stretch.duration_ns) {
                next_edge_ns_ = next_is_rise_ ? rise : fall;
                return;
            }
        }
        stretch_start_ns_ += stretch.duration_ns;
        ++stretch_;
        pulse_in_stretch_ = 0;
        next_is_rise_ = true;
    }
    next_edge_ns_.reset();
}

}  // namespace vl::sim
