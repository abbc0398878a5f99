#pragma once
// Counting the motor's pulses on the adapter's data-in line (CTS) over a window of the tick.
// A pulse counts when the line falls after it was seen high within the window; a high phase
// still running when the window ends counts in the next one.
//
// Two ways to the same count. Where the port's driver counts CTS changes, the counter is read
// about once a millisecond, with sleeps between, so that the count neither takes a core nor
// depends on how fast one sample of the line is (on a USB adapter each sample is a round trip
// of its own). Elsewhere (a pseudo-terminal) the line is sampled as fast as it answers. Either
// way the window is painted now and then, so that it stays alive while the motor turns.

#include <cstdint>

#include "core/program_state.h"

namespace vl {

// How often the counter is read on the counting path.
inline constexpr uint32_t kCounterPollMs = 1;
// How often pending window events are dispatched while a count runs (about 50 paints a second).
inline constexpr uint32_t kDispatchIntervalMs = 20;

class PulseCounter {
  public:
    // Takes the counting path when the port reports a CTS change count now.
    explicit PulseCounter(ProgramState& state);

    bool uses_line_counter() const { return uses_line_counter_; }

    // Counting starts afresh: pulses before this moment count nowhere.
    void restart();
    // The pulses from the end of the previous window (or the restart) until window_ms have
    // passed on the tick since window_start_ms; with stop_at_first it returns as soon as one
    // is complete. Every look at the line is followed by a look at the time.
    uint32_t count_window(uint32_t window_start_ms, uint32_t window_ms, bool stop_at_first);

  private:
    uint32_t count_by_counter(uint32_t window_start_ms, uint32_t window_ms, bool stop_at_first);
    uint32_t count_by_sampling(uint32_t window_start_ms, uint32_t window_ms, bool stop_at_first);
    // Falling edges since the last reading of the counter; the reading becomes the last one.
    uint32_t falls_since_last_reading();
    // Dispatches pending window events when kDispatchIntervalMs have passed since the last time.
    void keep_window_alive(uint32_t now_ms);

    ProgramState& state_;
    bool uses_line_counter_ = false;
    CtsChangeCount last_reading_{};
    uint32_t last_dispatch_ms_ = 0;
};

// Falling edges between two readings of the counter. The changes and the two levels give
// them exactly: rises minus falls is the change of level. A change the driver missed (two in
// one interrupt) still leaves the levels right, and the count then rounds up.
uint32_t falls_between(const CtsChangeCount& before, const CtsChangeCount& after);

}  // namespace vl
