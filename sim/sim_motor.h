#pragma once
// The pulse train of the simulated motor: the moments at which the controller's data-out line
// rises and falls while the motor turns, taken one edge at a time as simulated time reaches
// them. Only whole pulses are produced: a stretch ends with the last pulse that falls before
// its end, so the line is low where one stretch meets the next.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/motor_config.h"

namespace vl::sim {

class SimMotor {
  public:
    // Released at release_ns: the run of config begins after its start delay.
    void start(const MotorConfig& config, uint64_t release_ns);
    // Held in reset: no further edges.
    void stop();
    // True from the release until the controller is held in reset again.
    bool engaged() const { return engaged_; }
    // Pulses produced so far in this run (falling edges taken).
    uint64_t pulses() const { return pulses_; }

    // The moment of the next edge; nothing when the run is over or the motor is not engaged.
    std::optional<uint64_t> next_edge_ns() const { return next_edge_ns_; }
    // Passes the next edge and returns the line's level after it (true after a rise).
    bool take_edge();

  private:
    void find_next_edge();

    MotorConfig config_;
    bool engaged_ = false;
    std::size_t stretch_ = 0;
    uint64_t stretch_start_ns_ = 0;
    uint64_t pulse_in_stretch_ = 0;
    bool next_is_rise_ = true;
    uint64_t pulses_ = 0;
    std::optional<uint64_t> next_edge_ns_;
};

}  // namespace vl::sim
