#include "line/spi_transfer.h"

#include "line/serial_port.h"
#include "line/timing.h"

namespace vl {

namespace {

// On a USB converter: lets the port's status catch up with the data the controller put out
// since the last noted moment, before it is sampled. No wait on a port of the machine.
void wait_for_fresh_status(ProgramState& state) {
    const uint32_t refresh_ms = state.port.status_refresh_ms;
    if (refresh_ms == 0) {
        return;
    }
    // The tick counts whole milliseconds: one more than the period is at least the period.
    const uint32_t since_change = state.clock.tick_ms() - state.port.output_changed_tick;
    if (since_change <= refresh_ms) {
        wait_ms(state, refresh_ms + 1 - since_change);
    }
}

// The controller's data out may change from now on: at the clock's fall, and at the start of a
// byte or word, by when the firmware has loaded its answer (the pauses between the bytes of a
// command are there for that).
void note_output_change(ProgramState& state) {
    if (state.port.status_refresh_ms != 0) {
        state.port.output_changed_tick = state.clock.tick_ms();
    }
}

// One bit: data set-up 1 unit, clock high 2 units around the sample (3 with the adapter's
// extra data-high step), clock low 1 unit. True when the sample saw the adapter: DSR follows the
// DTR just raised (always true where no adapter was detected, as nothing can be told then).
bool transfer_bit(ProgramState& state, int bit) {
    set_data_out(state, bit != 0 ? 1 : 0);
    delay_units(state, 1);
    set_clock(state, 1);
    delay_units(state, 1);
    if (state.port.adapter_detected) {
        // The adapter's data line is raised before every sample, whatever bit is sent.
        set_data_out(state, 1);
        delay_units(state, 1);
    }
    state.received_value <<= 1;
    wait_for_fresh_status(state);
    if (read_data_in(state) == 1) {
        state.received_value += 1;
    }
    const bool adapter_seen =
        !state.port.adapter_detected || (state.port.modem_status & kModemDsrOn) != 0;
    delay_units(state, 1);
    set_clock(state, 0);
    note_output_change(state);
    delay_units(state, 1);
    return adapter_seen;
}

}  // namespace

void spi_transfer_bit(ProgramState& state, int bit) {
    static_cast<void>(transfer_bit(state, bit));  // only whole bytes are judged
}

uint8_t spi_transfer_byte(ProgramState& state, uint32_t value) {
    note_output_change(state);
    state.received_value = 0;
    delay_units(state, 2);
    bool adapter_seen = false;
    for (int bit = 7; bit >= 0; --bit) {
        adapter_seen = transfer_bit(state, static_cast<int>((value >> bit) & 1U)) || adapter_seen;
    }
    // A byte none of whose samples saw DSR came from no adapter: its bits are not the reply.
    if (!adapter_seen) {
        state.port.line_lost = true;
    }
    state.received_value &= 0xFFU;
    return static_cast<uint8_t>(state.received_value);
}

uint16_t spi_transfer_word(ProgramState& state, uint32_t value) {
    note_output_change(state);
    for (int bit = 15; bit >= 0; --bit) {
        spi_transfer_bit(state, static_cast<int>((value >> bit) & 1U));
    }
    return static_cast<uint16_t>(state.received_value & 0xFFFFU);
}

}  // namespace vl
