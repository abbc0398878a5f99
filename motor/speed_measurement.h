#pragma once
// The speed measurement (dialog 1239): the controller is restarted with clock and data held
// high, which releases the motor; it then reports each electrical revolution as a pulse on
// the data-in line. The program waits up to ten seconds for the motor to start, then counts
// the pulses of 2000 ms windows and shows the speeds, until a window without pulses.

#include <cstdint>

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

inline constexpr int kMotorWaitSeconds = 10;
inline constexpr uint32_t kMotorWaitStepMs = 1000;
inline constexpr uint32_t kCountingWindowMs = 2000;

// Button 1235 "Motor-Freigabe" of dialog: releases the motor, counts down in field 1218 under
// label 1237 "Sek. Restzeit" while waiting for it, then shows each window's speeds. Buttons
// 1235, 1 and 1221 are disabled while it runs, and the window keeps painting without taking
// user input. Both ends leave the controller held in reset. A missing adapter shows "adapter?"
// and closes the dialog.
void run_speed_measurement(ProgramState& state, DialogWindow& dialog);

}  // namespace vl
