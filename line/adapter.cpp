#include "line/adapter.h"

#include <string>

#include "line/port_help.h"
#include "line/serial_port.h"
#include "line/timing.h"

namespace vl {
namespace {

constexpr uint32_t kDetectSettleMs = 150;
// Clock, data and reset held low before and after a programming-mode reset pulse, so that the
// chip sees the lines settled on both sides of the pulse.
constexpr uint32_t kResetHoldMs = 100;
// The reset pulses that put the chip into programming mode: a short one first, a long one when
// the chip has not answered after resynchronising.
constexpr uint32_t kShortResetPulseMs = 1;
constexpr uint32_t kLongResetPulseMs = 200;
// A restart holds the controller in reset this long, then gives its firmware this long to come
// up before the first probe.
constexpr uint32_t kRestartResetMs = 100;
constexpr uint32_t kFirmwareStartMs = 500;

bool dsr_on(ProgramState& state) {
    read_data_in(state);
    return (state.port.modem_status & kModemDsrOn) != 0;
}

int no_adaptor(ProgramState& state) {
    const std::string_view form = kNoAdaptorFound;
    const std::size_t at = form.find("%s");
    std::string message(form.substr(0, at));
    message += state.port.label;
    message += form.substr(at + 2);
    state.last_error_text = message;
    state.last_error_detail = ErrorDetail{message, no_adaptor_detail(state)};
    return 1;
}

// Clock, data and reset low for 100 ms, one positive reset pulse, then 100 ms held in reset.
int isp_reset_pulse(ProgramState& state, uint32_t pulse_ms) {
    if (open_adapter_port(state) != 0) {
        return 1;
    }
    set_clock(state, 0);
    set_data_out(state, 0);
    set_reset(state, 0);
    wait_ms(state, kResetHoldMs);
    set_reset(state, 1);
    wait_ms(state, pulse_ms);
    set_reset(state, 0);
    wait_ms(state, kResetHoldMs);
    return 0;
}

}  // namespace

int detect_adapter(ProgramState& state) {
    if (!state.port.serial_chosen) {
        return 0;
    }
    if (open_adapter_port(state) != 0) {
        return 1;
    }
    state.port.adapter_detected = false;
    set_data_out(state, 1);
    wait_ms(state, kDetectSettleMs);
    if (!dsr_on(state)) {
        return no_adaptor(state);
    }
    set_data_out(state, 0);
    wait_ms(state, kDetectSettleMs);
    if (dsr_on(state)) {
        return no_adaptor(state);
    }
    state.port.adapter_detected = true;
    return 0;
}

void restart_controller(ProgramState& state) {
    set_reset(state, 0);
    set_data_out(state, 1);
    set_clock(state, 0);
    wait_ms(state, kRestartResetMs);
    set_reset(state, 1);
    wait_ms(state, kFirmwareStartMs);
}

int isp_reset_pulse_short(ProgramState& state) {
    calibrate_delay(state);
    return isp_reset_pulse(state, kShortResetPulseMs);
}

int isp_reset_pulse_long(ProgramState& state) {
    return isp_reset_pulse(state, kLongResetPulseMs);
}

}  // namespace vl
