#pragma once
// The arithmetic between the electrical frequency of the motor phases and the speeds the user
// thinks in, with the rounding the dialogs have always shown: the governor dialog from a
// frequency and from a desired rotor speed, the measurement from a count of pulses. Pure
// functions over the motor values.

#include <cstdint>

#include "core/command_outcome.h"
#include "core/program_state.h"

namespace vl {

// SpeedFigures, the four speed fields of both dialogs, is part of a command's outcome.

// 1/120 rounded to a 32-bit float, slightly above 1/120: the factor from pole count times
// motor speed to the electrical frequency, used as that float so that results on the edge of
// an integer truncate as they always have.
inline constexpr float kHzPerPoleRpm = 0.008333334f;

// The measurement's window: 2000 ms, so that n pulses are n x 30 electrical revolutions a minute.
inline constexpr int32_t kElectricalRpmPerPulse = 30;

// A value in floating point truncated toward zero, as a C conversion does; values beyond the
// 32-bit range saturate and NaN gives 0 (a bare conversion of those would be undefined).
int32_t truncate_to_int(double value);

// The governor display of a maximum frequency Q: E = Q x 60, frequency E / 60, motor speed
// 2E / poles, rotor speed 2F / poles with F = E / ratio truncated.
SpeedFigures speeds_from_frequency(int32_t frequency_hz, const MotorValues& motor);

// The governor's Calculate from a desired rotor speed R: motor speed M = R x ratio as a float,
// electrical speed poles x M x 0.5, frequency poles x M x kHzPerPoleRpm, each truncated. The
// rotor field keeps what the user typed, so rotor_rpm is R.
SpeedFigures speeds_from_rotor_speed(int32_t rotor_rpm, const MotorValues& motor);

// A measurement window of n pulses: electrical speed 30n, frequency 30n / 60, motor speed
// 60n / poles, propeller speed motor speed / ratio truncated.
SpeedFigures speeds_from_pulse_count(uint32_t pulses, const MotorValues& motor);

}  // namespace vl
