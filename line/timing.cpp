#include "line/timing.h"

#include "line/serial_port.h"

namespace vl {

void wait_ms(ProgramState& state, uint32_t ms) {
    const uint32_t start = state.clock.tick_ms();
    if (ms == 0) {
        return;
    }
    // Let the clock sleep through the wait, then confirm it on the tick counter, which
    // also covers a wrap-around of the tick.
    state.clock.pass_ms(ms);
    while (static_cast<uint32_t>(state.clock.tick_ms() - start) < ms) {
        state.clock.pass_ms(1);
    }
}

void delay_units(ProgramState& state, int n) {
    if (state.port.delay_factor == 0) {
        state.port.delay_factor = 1;
    }
    if (n == 0) {
        n = 1;
    }
    n *= kDelaySpeedFactor;
    for (int pass = 0; pass < n; ++pass) {
        for (int sample = 0; sample < state.port.delay_factor; ++sample) {
            read_data_in(state);
        }
    }
}

void calibrate_delay(ProgramState& state) {
    state.port.delay_factor = 0;
    int samples = 0;
    const uint32_t start = state.clock.tick_ms();
    uint32_t now = 0;
    do {
        now = state.clock.tick_ms();
        read_data_in(state);
        ++samples;
    } while (static_cast<uint32_t>(now - start) < kCalibrationWindowMs);
    state.port.delay_factor = samples / kCalibrationDivisor + 1;
}

}  // namespace vl
