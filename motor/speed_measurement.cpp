#include "motor/speed_measurement.h"

#include <string>

#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/timing.h"
#include "motor/motor_texts.h"
#include "motor/pulse_counter.h"
#include "motor/speed_figures.h"
#include "resources/ids.h"

namespace vl {
namespace {

// The release: the controller is held in reset for a moment, clock and data are raised, and
// the reset rises while both stay high; that start tells its firmware to run the motor.
constexpr uint32_t kReleaseSettleMs = 100;
constexpr uint32_t kReleaseSetupMs = 50;

void show_box(ProgramState& state, std::string_view text) {
    state.desktop.message_box(nullptr, std::string(text), std::string(motor_texts::kCaptionError),
                              MessageButtons::Ok);
}

void set_run_buttons_enabled(DialogWindow& dialog, bool enabled) {
    dialog.set_enabled(ids::kReleaseMotorButton, enabled);
    dialog.set_enabled(ids::kOk, enabled);
    dialog.set_enabled(ids::kSaveMotorValuesButton, enabled);
}

void release_motor(ProgramState& state) {
    wait_ms(state, kReleaseSettleMs);
    set_reset(state, 0);
    wait_ms(state, kReleaseSettleMs);
    set_clock(state, 1);
    set_data_out(state, 1);
    wait_ms(state, kReleaseSetupMs);
    set_reset(state, 1);
    set_data_out(state, 1);
    delay_units(state, 1);
}

// Waits one second at a time for the first complete pulse, counting down in field 1218.
// False when ten seconds passed without one; the run has then been ended.
bool wait_for_motor(ProgramState& state, DialogWindow& dialog, PulseCounter& counter) {
    for (int seconds_left = kMotorWaitSeconds; seconds_left > 0;) {
        const uint32_t window_start = state.clock.tick_ms();
        if (counter.count_window(window_start, kMotorWaitStepMs, true) > 0) {
            return true;
        }
        --seconds_left;
        dialog.set_item_text(ids::kRotorSpeedField, format_plain(seconds_left));
        dialog.repaint();
    }
    dialog.set_item_text(ids::kSpeedRotorLabel, motor_texts::kLabelPropellerSpeed);
    set_run_buttons_enabled(dialog, true);
    dialog.set_item_text(ids::kRotorSpeedField, motor_texts::kBlank);
    state.desktop.beep();
    dialog.repaint();
    set_reset(state, 0);
    return false;
}

void show_speeds(DialogWindow& dialog, const SpeedFigures& speeds) {
    dialog.set_item_text(ids::kElectricalSpeedField, format_plain(speeds.electrical_rpm));
    dialog.set_item_text(ids::kMaxFrequencyField, format_plain(speeds.electrical_hz));
    dialog.set_item_text(ids::kMotorSpeedField, format_plain(speeds.motor_rpm));
    dialog.set_item_text(ids::kRotorSpeedField, format_width4(speeds.rotor_rpm));
    dialog.repaint();
}

// The first window starts on a tick edge, so that every window spans whole milliseconds.
uint32_t next_tick_edge(ProgramState& state) {
    const uint32_t tick = state.clock.tick_ms();
    uint32_t now = tick;
    while (now == tick) {
        now = state.clock.tick_ms();
    }
    return now;
}

// Counts 2000 ms windows back to back until one has no pulse.
void count_until_motor_stops(ProgramState& state, DialogWindow& dialog, PulseCounter& counter) {
    dialog.set_item_text(ids::kSpeedRotorLabel, motor_texts::kLabelPropellerSpeed);
    dialog.repaint();
    uint32_t window_start = next_tick_edge(state);
    // Pulses between the first one and the first window are not part of any window.
    counter.restart();
    for (;;) {
        const uint32_t pulses = counter.count_window(window_start, kCountingWindowMs, false);
        if (pulses == 0) {
            return;
        }
        show_speeds(dialog, speeds_from_pulse_count(pulses, state.motor));
        window_start = state.clock.tick_ms();
    }
}

void end_measurement(ProgramState& state, DialogWindow& dialog) {
    set_run_buttons_enabled(dialog, true);
    for (const int field : {ids::kElectricalSpeedField, ids::kMaxFrequencyField,
                            ids::kMotorSpeedField, ids::kRotorSpeedField}) {
        dialog.set_item_text(field, motor_texts::kBlank);
    }
    set_reset(state, 0);
    state.desktop.beep();
    dialog.repaint();
}

}  // namespace

void run_speed_measurement(ProgramState& state, DialogWindow& dialog) {
    if (detect_adapter(state) != 0) {
        show_box(state, motor_texts::kAdapterMissing);
        dialog.end_dialog(ids::kOk);
        return;
    }
    release_motor(state);
    set_run_buttons_enabled(dialog, false);
    dialog.set_item_text(ids::kSpeedRotorLabel, motor_texts::kLabelSecondsLeft);
    dialog.repaint();
    PulseCounter counter(state);
    if (!wait_for_motor(state, dialog, counter)) {
        return;
    }
    count_until_motor_stops(state, dialog, counter);
    end_measurement(state, dialog);
}

}  // namespace vl
