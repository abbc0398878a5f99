#pragma once
// The speed measurement (dialog 1239): the controller is restarted with clock and data held
// high, which releases the motor; it then reports each electrical revolution as a pulse on
// the data-in line. The program waits up to ten seconds for the motor to start, then counts
// the pulses of 2000 ms windows and shows the speeds, until a window without pulses.

#include <cstdint>
#include <span>

#include "controller/command_row.h"

#include "core/program_state.h"
#include "motor/motor_values.h"
#include "motor/speed_log.h"
#include "motor/speed_recorder.h"
#include "platform/dialog_window.h"

namespace vl {

inline constexpr int kMotorWaitSeconds = 10;
inline constexpr uint32_t kMotorWaitStepMs = 1000;
inline constexpr uint32_t kCountingWindowMs = 2000;

// Button 1235 "Motor-Freigabe" of dialog: releases the motor, counts down in field 1218 under
// label 1237 "Sek. Restzeit" while waiting for it, then shows each window's speeds. Buttons
// 1235, 1 and 1221 are disabled while it runs, and the window keeps painting without taking
// user input. Both ends leave the controller held in reset. A missing adapter shows "adapter?"
// and closes the dialog. The observer, when given, is told of every window as it is shown, and
// so is the front end's (state.observers); every window also goes into the command's outcome.
// A stop requested by the front end after a window ends the run as a window without pulses does.
void run_speed_measurement(ProgramState& state, DialogWindow& dialog,
                           SpeedWindowObserver* observer = nullptr);

// The release: the controller is held in reset for a moment, clock and data are raised, and the
// reset rises while both stay high; that start tells its firmware to run the motor.
void release_motor(ProgramState& state);

// The first tick edge after now: the first window starts there, so that every window spans
// whole milliseconds.
uint32_t next_tick_edge(ProgramState& state);

// The lowest controller version that reports the motor's pulses: V10.11.
inline constexpr int kSpeedMeasurementMinVersionWord = 0x1011;

// Command 1238 "Drehzahl messen" of the main window: refuses until values have been read,
// below version 0x1011 and on a UART link; restarts the controller and probes it over SPI
// (refusing another kind of device), reads the lock byte and refuses while the test program is
// allowed; then runs dialog 1239 over main_window.
void open_speed_measurement(ProgramState& state, DialogWindow& main_window);

class SpeedDialogHandler : public MotorDialogHandler {
  public:
    explicit SpeedDialogHandler(ProgramState& state) : MotorDialogHandler(state) {}
    void on_init(DialogWindow& window) override;
    void on_command(DialogWindow& window, int command) override;

    // The dialog's commands, one row each.
    static std::span<const DialogCommandRow<SpeedDialogHandler>> commands();

  private:
    // Motor-Freigabe: one run, recorded for the plot and for saving.
    void measure(DialogWindow& window);
    // Messung speichern...
    void save_log(DialogWindow& window) { save_speed_log(state_, window, recorder_.log()); }

    // The latest run's windows: in the plot, and saved by "Messung speichern...".
    SpeedRecorder recorder_;
};

}  // namespace vl
