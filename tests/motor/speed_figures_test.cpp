// The speed arithmetic of both dialogs, as tables of cases: the rounding each field has always
// shown, and values far outside any motor that must not make the conversions undefined.

#include "motor/speed_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vl {

// gtest finds it by argument-dependent lookup, in the namespace of the type.
void PrintTo(const SpeedFigures& s, std::ostream* os) {
    *os << s.electrical_hz << " Hz, " << s.electrical_rpm << " / " << s.motor_rpm << " / "
        << s.rotor_rpm << " rpm";
}

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

TEST(SpeedFigures, FromRotorSpeedWithTheFloatFactor) {
    struct Case {
        int32_t rotor;
        MotorValues motor;
        SpeedFigures expected;
    };
    const Case cases[] = {
        // The product lands on 10: a factor a hair below 1/120 would show 9.
        {50, {12, 2.0f}, {10, 600, 100, 50}},
        // 60 rpm on a two-pole motor without gearbox is exactly 1 Hz.
        {60, {2, 1.0f}, {1, 60, 60, 60}},
        {1000, {14, 3.5f}, {408, 24500, 3500, 1000}},
        {0, {14, 3.5f}, {0, 0, 0, 0}},
        // A ratio that is no exact float: the motor speed is kept as a float and truncated.
        {3, {2, 1.1f}, {0, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotor);
        EXPECT_EQ(speeds_from_rotor_speed(c.rotor, c.motor), c.expected);
    }
}

TEST(SpeedFigures, FromFrequencyInWholeNumbers) {
    struct Case {
        int32_t hz;
        MotorValues motor;
        SpeedFigures expected;
    };
    const Case cases[] = {
        {0, {2, 1.0f}, {0, 0, 0, 0}},
        {1003, {2, 1.0f}, {1003, 60180, 60180, 60180}},
        // E = 48000; motor 2E / 14 = 6857; F = 48000 / 3.5 = 13714, rotor 2F / 14 = 1959.
        {800, {14, 3.5f}, {800, 48000, 6857, 1959}},
        // The word 0 at 8 MHz: the fastest the governor can be set.
        {9192, {2, 1.0f}, {9192, 551520, 551520, 551520}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_EQ(speeds_from_frequency(c.hz, c.motor), c.expected);
    }
}

TEST(SpeedFigures, FromPulsesOfOneWindow) {
    struct Case {
        uint32_t pulses;
        MotorValues motor;
        SpeedFigures expected;
    };
    const Case cases[] = {
        {100, {14, 4.0f}, {50, 3000, 428, 107}},
        {1, {14, 4.0f}, {0, 30, 4, 1}},
        {1, {2, 1.0f}, {0, 30, 30, 30}},
        {3, {14, 2.5f}, {1, 90, 12, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pulses);
        EXPECT_EQ(speeds_from_pulse_count(c.pulses, c.motor), c.expected);
    }
}

// A ratio loaded from a file can be as small as the number text allows; the speeds it gives
// saturate instead of overflowing a conversion or a product.
TEST(SpeedFigures, ExtremeValuesSaturate) {
    EXPECT_EQ(speeds_from_pulse_count(1000, {2, 1e-30f}).rotor_rpm, kIntMax);
    EXPECT_EQ(speeds_from_frequency(1000, {2, 1e-30f}).rotor_rpm, kIntMax);
    EXPECT_EQ(speeds_from_rotor_speed(99999999, {98, 1e30f}).electrical_hz, kIntMax);
    EXPECT_EQ(speeds_from_pulse_count(4'000'000'000u, {2, 1.0f}).electrical_rpm, kIntMax);
    EXPECT_EQ(speeds_from_pulse_count(100, {-2, 1.0f}).motor_rpm, -3000);

    struct Case {
        double value;
        int32_t expected;
    };
    const Case cases[] = {
        {-2.7, -2}, {2.7, 2}, {1e30, kIntMax}, {-1e30, kIntMin}, {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncate_to_int(c.value), c.expected) << c.value;
    }
}

}  // namespace
}  // namespace vl
