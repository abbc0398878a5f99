#include "motor/speed_measurement.h"

#include <string>

#include "controller/cell_addresses.h"
#include "controller/command_frame.h"
#include "controller/controller_identity.h"
#include "core/decimal_text.h"
#include "core/message_box.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/status_field.h"
#include "line/timing.h"
#include "link/link_commands.h"
#include "link/link_session.h"
#include "motor/motor_texts.h"
#include "motor/motor_values.h"
#include "motor/pulse_counter.h"
#include "motor/speed_figures.h"
#include "resources/ids.h"

namespace vl {
namespace {

// The release: the controller is held in reset for a moment, clock and data are raised, and
// the reset rises while both stay high; that start tells its firmware to run the motor.
constexpr uint32_t kReleaseSettleMs = 100;
constexpr uint32_t kReleaseSetupMs = 50;

// Field widths: "%01d" for the countdown and three speeds, "%4d" for the propeller speed.
constexpr int kPlainWidth = 1;
constexpr int kPropellerWidth = 4;

void set_run_buttons_enabled(DialogWindow& dialog, bool enabled) {
    dialog.set_enabled(ids::kReleaseMotorButton, enabled);
    dialog.set_enabled(ids::kOk, enabled);
    dialog.set_enabled(ids::kSaveMotorValuesButton, enabled);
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
        dialog.set_item_text(ids::kRotorSpeedField, format_padded_int(seconds_left, kPlainWidth));
        if (state.observers.countdown != nullptr) {
            state.observers.countdown->seconds_left(seconds_left);
        }
        dialog.repaint();
    }
    record_failure(state, Failure::MotorNotStarted);
    dialog.set_item_text(ids::kSpeedRotorLabel, motor_texts::kLabelPropellerSpeed);
    set_run_buttons_enabled(dialog, true);
    dialog.set_item_text(ids::kRotorSpeedField, kBlank);
    state.desktop.beep();
    dialog.repaint();
    set_reset(state, 0);
    return false;
}

void show_speeds(DialogWindow& dialog, const SpeedFigures& speeds) {
    dialog.set_item_text(ids::kElectricalSpeedField,
                         format_padded_int(speeds.electrical_rpm, kPlainWidth));
    dialog.set_item_text(ids::kMaxFrequencyField,
                         format_padded_int(speeds.electrical_hz, kPlainWidth));
    dialog.set_item_text(ids::kMotorSpeedField, format_padded_int(speeds.motor_rpm, kPlainWidth));
    dialog.set_item_text(ids::kRotorSpeedField,
                         format_padded_int(speeds.rotor_rpm, kPropellerWidth));
    dialog.repaint();
}

// The window goes into the command's outcome and to both listeners: the dialog's own and the
// front end's.
void tell_window(ProgramState& state, SpeedWindowObserver* observer, const SpeedWindow& window) {
    state.outcome.speed_windows.push_back(window);
    if (observer != nullptr) {
        observer->window_counted(window);
    }
    if (state.observers.speed_windows != nullptr) {
        state.observers.speed_windows->window_counted(window);
    }
}

bool stop_requested(ProgramState& state) {
    return state.observers.stop != nullptr && state.observers.stop->stop_requested();
}

// Counts 2000 ms windows back to back until one has no pulse, or until a stop is requested.
void count_until_motor_stops(ProgramState& state, DialogWindow& dialog, PulseCounter& counter,
                             SpeedWindowObserver* observer) {
    dialog.set_item_text(ids::kSpeedRotorLabel, motor_texts::kLabelPropellerSpeed);
    dialog.repaint();
    uint32_t window_start = next_tick_edge(state);
    // Pulses between the first one and the first window are not part of any window.
    counter.restart();
    const uint32_t first_window_start = window_start;
    for (;;) {
        const uint32_t pulses = counter.count_window(window_start, kCountingWindowMs, false);
        if (pulses == 0) {
            return;
        }
        const SpeedFigures speeds = speeds_from_pulse_count(pulses, state.motor);
        // Told before the fields are painted, so that one paint shows both.
        tell_window(state, observer, {state.clock.tick_ms() - first_window_start, pulses, speeds});
        show_speeds(dialog, speeds);
        if (stop_requested(state)) {
            return;
        }
        window_start = state.clock.tick_ms();
    }
}

void end_measurement(ProgramState& state, DialogWindow& dialog) {
    set_run_buttons_enabled(dialog, true);
    for (const int field : {ids::kElectricalSpeedField, ids::kMaxFrequencyField,
                            ids::kMotorSpeedField, ids::kRotorSpeedField}) {
        dialog.set_item_text(field, kBlank);
    }
    set_reset(state, 0);
    state.desktop.beep();
    dialog.repaint();
}

// The adapter went missing while the controller was being reached: told in a box of the main
// window.
bool measurement_allowed(ProgramState& state) {
    if (!require_values_read(state)) {
        return false;
    }
    if (state.identity.version_word < kSpeedMeasurementMinVersionWord) {
        refuse(state, Failure::NotAvailable, motor_texts::kMeasurementNeedsVersion,
               motor_texts::kCaptionError);
        return false;
    }
    if (state.link_mode == LinkMode::UartLink) {
        refuse(state, Failure::NotAvailable, motor_texts::kMeasurementNeedsSpi,
               motor_texts::kCaptionError);
        return false;
    }
    return true;
}

// Restarts the controller and probes it over SPI, restarting once more after an adapter check
// where the answer calls for it. True when this controller answered.
bool controller_reached(ProgramState& state, DialogWindow& main_window) {
    restart_controller(state);
    // A first answer of 0xFE, a device of another kind, needs no second start: it is refused.
    constexpr uint8_t kOtherDeviceCode = 0xFE;
    if (probe_device(state) != kOtherDeviceCode) {
        if (!adapter_present(state, main_window)) {
            return false;
        }
        restart_controller(state);
    }
    uint8_t code = probe_device(state);
    if (is_other_device(code)) {
        refuse_and_clear_status(state, Failure::WrongDevice, motor_texts::kNotVarloTork4,
                                kCaptionErrorLoud);
        return false;
    }
    if (code != kDeviceCodeVarlo) {
        if (!adapter_present(state, main_window)) {
            return false;
        }
        restart_controller(state);
    }
    code = probe_device(state);
    if (code != kDeviceCodeVarlo) {
        fail_command(state, main_window, Failure::NoAnswer, kNoConnection);
        return false;
    }
    return true;
}

}  // namespace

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

uint32_t next_tick_edge(ProgramState& state) {
    const uint32_t tick = state.clock.tick_ms();
    uint32_t now = tick;
    while (now == tick) {
        now = state.clock.tick_ms();
    }
    return now;
}

void open_speed_measurement(ProgramState& state, DialogWindow& main_window) {
    state.current_window = &main_window;
    if (!measurement_allowed(state) || !controller_reached(state, main_window)) {
        return;
    }
    state.kept_lock_byte = read_param_byte(state, addr::kLockByte);
    if (!test_program_locked(state.kept_lock_byte)) {
        refuse_and_clear_status(state, Failure::NotAvailable, motor_texts::kTestProgramNotLocked,
                                motor_texts::kCaptionError);
        return;
    }
    SpeedDialogHandler handler(state);
    state.desktop.run_dialog(ids::kSpeedDialog, &main_window, handler);
}

void SpeedDialogHandler::on_init(DialogWindow& window) {
    show_motor_values(state_, window);
    recorder_.show(window);
}

void SpeedDialogHandler::on_command(DialogWindow& window, int command) {
    // A run lets the window paint meanwhile; nothing else may start until it has ended.
    if (state_.job_running) {
        return;
    }
    // A command without a row (a field) does nothing of its own.
    static_cast<void>(run_dialog_command(commands(), *this, window, command));
}

std::span<const DialogCommandRow<SpeedDialogHandler>> SpeedDialogHandler::commands() {
    static constexpr DialogCommandRow<SpeedDialogHandler> kRows[] = {
        {ids::kReleaseMotorButton, &SpeedDialogHandler::measure},
        {ids::kSaveSpeedLogButton, &SpeedDialogHandler::save_log},
        {ids::kSaveMotorValuesButton, &SpeedDialogHandler::save_values},
        {ids::kOk, &SpeedDialogHandler::end<ids::kOk>},
        {ids::kCancel, &SpeedDialogHandler::end<ids::kCancel>},
    };
    return kRows;
}

void SpeedDialogHandler::measure(DialogWindow& window) {
    state_.job_running = true;
    recorder_.start_run(window, state_.motor);
    run_speed_measurement(state_, window, &recorder_);
    recorder_.end_run(window);
    state_.job_running = false;
}

void run_speed_measurement(ProgramState& state, DialogWindow& dialog,
                           SpeedWindowObserver* observer) {
    if (detect_adapter(state) != 0) {
        refuse(state, Failure::AdapterMissing, motor_texts::kAdapterMissing,
               motor_texts::kCaptionError);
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
    count_until_motor_stops(state, dialog, counter, observer);
    end_measurement(state, dialog);
}

}  // namespace vl
