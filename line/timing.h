#pragma once
// The two time bases of the line and link layers: a millisecond wait on the tick counter, and
// short delays counted in calibrated modem-status reads.

#include <cstdint>

#include "core/program_state.h"

namespace vl {

// The calibration counts line samples in a 50 ms window; every 37000 samples it counts add one
// sample to a delay unit. So a unit lasts about the same on every port: a slow port (under
// 37000 reads in 50 ms, at least 1.35 us a read) takes one sample, a port twice as fast two.
inline constexpr uint32_t kCalibrationWindowMs = 50;
inline constexpr int kCalibrationDivisor = 37000;
// Every delay unit is five such sample groups, at least about 7 us: the pause the controller's
// bit-banged transfer needs between two line changes.
inline constexpr int kDelaySpeedFactor = 5;

// Waits at least ms milliseconds of the tick counter; 0 returns at once.
void wait_ms(ProgramState& state, uint32_t ms);
// Delays n units of 5 x delay_factor line samples; 0 counts as 1, a negative count delays nothing.
void delay_units(ProgramState& state, int n);
// Counts line samples in a 50 ms window and sets delay_factor = samples / 37000 + 1.
void calibrate_delay(ProgramState& state);

}  // namespace vl
