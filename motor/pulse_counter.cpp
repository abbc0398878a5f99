/*
 * Counts falling edges of the CTS line in one of two ways, picked once, in the constructor, by
 * whether a first counter reading succeeds. The counter path works on differences from
 * last_reading_, which outlives a window, so edges between two calls go to the later one unless
 * restart() moves the baseline. The sampling path keeps its edge state inside one call. Both loops
 * look at the line, then the clock, then let keep_window_alive paint.
 */
#include "motor/pulse_counter.h"

#include "line/serial_port.h"

namespace vl {
namespace {

bool read_counter(ProgramState& state, CtsChangeCount& reading) {
    return state.port.is_open && state.serial.get_cts_change_count(reading);
}

}  // namespace

uint32_t falls_between(const CtsChangeCount& before, const CtsChangeCount& after) {
    // Taken modulo 2^32, so a 32-bit counter that wraps between the readings still gives the right
    // difference. Example: 3 changes from on to off give (3 + 1 + 1) / 2 = 2 falls (fall, rise,
    // fall).
    const int64_t changes = static_cast<uint32_t>(after.changes - before.changes);
    const int64_t level_change = int64_t{after.cts_on} - int64_t{before.cts_on};
    const int64_t falls = (changes - level_change + 1) / 2;
    return falls > 0 ? static_cast<uint32_t>(falls) : 0;
}

PulseCounter::PulseCounter(ProgramState& state) : state_(state) {
    // A successful reading is also the first baseline, so count_window works without a restart()
    // before it.
    uses_line_counter_ = read_counter(state_, last_reading_);
    last_dispatch_ms_ = state_.clock.tick_ms();
}

void PulseCounter::restart() {
    if (uses_line_counter_) {
        // A failed reading keeps the last one: the next good one then counts from there.
        static_cast<void>(read_counter(state_, last_reading_));
    }
}

uint32_t PulseCounter::count_window(uint32_t window_start_ms, uint32_t window_ms,
                                    bool stop_at_first) {
    return uses_line_counter_ ? count_by_counter(window_start_ms, window_ms, stop_at_first)
                              : count_by_sampling(window_start_ms, window_ms, stop_at_first);
}

uint32_t PulseCounter::falls_since_last_reading() {
    CtsChangeCount reading;
    if (!read_counter(state_, reading)) {
        // A port that fails now (unplugged) shows no pulses; the window then ends empty.
        return 0;
    }
    const uint32_t falls = falls_between(last_reading_, reading);
    // Moved only after a good reading, so a failed one loses no baseline.
    last_reading_ = reading;
    return falls;
}

uint32_t PulseCounter::count_by_counter(uint32_t window_start_ms, uint32_t window_ms,
                                        bool stop_at_first) {
    uint32_t pulses = 0;
    for (;;) {
        pulses += falls_since_last_reading();
        const uint32_t now = state_.clock.tick_ms();
        // One reading can bring several falls, so stop_at_first may return more than 1. The
        // unsigned difference survives a wrap of the tick: start 0xFFFFFFF0 and now 0x10 make 32
        // ms.
        if ((stop_at_first && pulses > 0) ||
            static_cast<uint32_t>(now - window_start_ms) >= window_ms) {
            return pulses;
        }
        keep_window_alive(now);
        state_.clock.sleep_ms(kCounterPollMs);
    }
}

uint32_t PulseCounter::count_by_sampling(uint32_t window_start_ms, uint32_t window_ms,
                                         bool stop_at_first) {
    uint32_t pulses = 0;
    // A line that is low at the start counts only after it has been high: low, high, high, low,
    // low is one pulse.
    bool high_seen = false;
    for (;;) {
        if (read_data_in(state_) != 0) {
            high_seen = true;
        } else if (high_seen) {
            high_seen = false;
            ++pulses;
            if (stop_at_first) {
                return pulses;
            }
        }
        const uint32_t now = state_.clock.tick_ms();
        if (static_cast<uint32_t>(now - window_start_ms) >= window_ms) {
            return pulses;
        }
        keep_window_alive(now);
    }
}

void PulseCounter::keep_window_alive(uint32_t now_ms) {
    if (static_cast<uint32_t>(now_ms - last_dispatch_ms_) >= kDispatchIntervalMs) {
        // Set before dispatching, so the interval runs from start to start however long the
        // painting takes.
        last_dispatch_ms_ = now_ms;
        state_.desktop.dispatch_pending_events();
    }
}

}  // namespace vl
