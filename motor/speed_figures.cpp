/*
 * Turns a frequency, a rotor speed or a pulse count into the same four speed fields. The frequency
 * and pulse paths divide 64-bit integers by the poles and saturate at the end, while the rotor
 * path multiplies in floating point and truncates each field by itself. Each truncation is visible
 * in the result, so the order of the divisions matters.
 */
#include "motor/speed_figures.h"

#include <cmath>
#include <limits>

namespace vl {
namespace {

constexpr int64_t kSecondsPerMinute = 60;
constexpr double kHalf = 0.5;

int32_t saturate(int64_t value) {
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < kLowest ? kLowest : value > kHighest ? kHighest : value);
}

// Twice a speed per pole: electrical to motor speed. A pole count of 0 never stays in effect
// (loading and saving both refuse it); should one come here it shows 0 instead of dividing.
int64_t per_pole_pair(int64_t speed, int32_t pole_count) {
    // Doubled before the division, so an odd pole count works too: 900 at 3 poles gives 600.
    return pole_count == 0 ? 0 : speed * 2 / pole_count;
}

}  // namespace

int32_t truncate_to_int(double value) {
    // Tested first because NaN fails both comparisons below and would reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

SpeedFigures speeds_from_frequency(int32_t frequency_hz, const MotorValues& motor) {
    // Saturates above 35791394 Hz, where 60 times the frequency no longer fits 32 bits; below
    // that, dividing by 60 gives back frequency_hz exactly.
    const int64_t electrical = truncate_to_int(static_cast<double>(frequency_hz) * 60.0);
    const int64_t rotor_electrical =
        truncate_to_int(static_cast<double>(electrical) / static_cast<double>(motor.gear_ratio));
    return SpeedFigures{
        .electrical_hz = saturate(electrical / kSecondsPerMinute),
        .electrical_rpm = saturate(electrical),
        .motor_rpm = saturate(per_pole_pair(electrical, motor.pole_count)),
        .rotor_rpm = saturate(per_pole_pair(rotor_electrical, motor.pole_count)),
    };
}

SpeedFigures speeds_from_rotor_speed(int32_t rotor_rpm, const MotorValues& motor) {
    // Rounded to a float before the wider arithmetic, and the three computed fields all start from
    // it. Example: 1500 at ratio 2.5 and 14 poles gives motor 3750, electrical 26250 and 437 Hz.
    const float motor_rpm = static_cast<float>(rotor_rpm) * motor.gear_ratio;
    const double poles_times_motor =
        static_cast<double>(motor.pole_count) * static_cast<double>(motor_rpm);
    return SpeedFigures{
        .electrical_hz = truncate_to_int(poles_times_motor * static_cast<double>(kHzPerPoleRpm)),
        .electrical_rpm = truncate_to_int(poles_times_motor * kHalf),
        .motor_rpm = truncate_to_int(motor_rpm),
        .rotor_rpm = rotor_rpm,
    };
}

SpeedFigures speeds_from_pulse_count(uint32_t pulses, const MotorValues& motor) {
    const int64_t electrical = static_cast<int64_t>(pulses) * kElectricalRpmPerPulse;
    // Truncated here, before the ratio divides it, whereas speeds_from_frequency applies the ratio
    // first. With 14 poles and ratio 1.7, 2 pulses give 60 electrical, 8 motor and 4 rotor; 1 Hz
    // there gives rotor 5.
    const int64_t motor_rpm = per_pole_pair(electrical, motor.pole_count);
    return SpeedFigures{
        .electrical_hz = saturate(electrical / kSecondsPerMinute),
        .electrical_rpm = saturate(electrical),
        .motor_rpm = saturate(motor_rpm),
        .rotor_rpm =
            truncate_to_int(static_cast<double>(motor_rpm) / static_cast<double>(motor.gear_ratio)),
    };
}

}  // namespace vl
