/*
 * Converts form values to controller cell values and back: arithmetic for pulses, bit masks for
 * options, small tables for lists. The functions keep no state, so each result depends on the
 * arguments alone. A value without a counterpart is clamped, shown as a default entry or answered
 * with nothing or -1, so a round trip may not restore the original.
 */
#include "params/cell_encodings.h"

#include <array>

#include "core/decimal_text.h"

namespace vl {
namespace {

constexpr double kCountsPerMs = 2000.0;
// Must stay the reciprocal of kCountsPerMs, or pulses would change between writing and reading.
constexpr double kMsPerCount = 0.0005;

// Timing codes in list order: 0, 7.5, 15, 22.5, 30 degrees and automatic.
constexpr std::array<uint8_t, kTimingEntryCount> kTimingCodes{1, 2, 4, 8, 16, 64};
// Brake codes in list order: off, hard, medium, soft.
constexpr std::array<uint8_t, kBrakeEntryCount> kBrakeCodes{4, 1, 2, 3};
constexpr int kTimingUnknownEntry = 1;

constexpr uint8_t kSwitchingCode9 = 9;
constexpr uint8_t kSwitchingCode10 = 10;

}  // namespace

uint16_t pulse_count_from_ms(float ms) {
    const double counts = static_cast<double>(ms) * kCountsPerMs;
    // Only checked entries come here; the bounds keep any other value defined, not useful.
    if (!(counts >= 0.0)) {
        // NaN also ends here, as it fails the comparison above.
        return 0;
    }
    // The bound is tested before the cast, since converting an out-of-range double to uint16_t is
    // undefined.
    return counts >= 65535.0 ? uint16_t{65535} : static_cast<uint16_t>(counts);
}

float neutral_stored_ms(float neutral_ms) {
    // An entry of 1.5 becomes 1.42 as a float, slightly below 1.42, so its count is 2839; read
    // back with the offset added, that is 1.4995 ms.
    return static_cast<float>(static_cast<double>(neutral_ms) - kNeutralOffsetMs);
}

double pulse_ms_from_count(uint16_t count) {
    return count * kMsPerCount;
}

std::string pulse_text(double ms) {
    return format_two_decimals(ms);
}

uint8_t option_flags(const OptionChoices& choices) {
    // Starting from zero drops bits outside the four options: 0xFF passed through option_choices
    // and back gives 0x9C.
    uint8_t flags = 0;
    if (choices.forward_reverse) {
        flags |= kOptionForwardReverse;
    }
    if (choices.rpm_limit) {
        flags |= kOptionRpmLimit;
    }
    if (choices.freewheel) {
        flags |= kOptionFreewheel;
    }
    if (choices.blocked_motor) {
        flags |= kOptionBlockedMotor;
    }
    return flags;
}

OptionChoices option_choices(uint8_t flags) {
    // Filled by position, so the order must match the members of OptionChoices.
    return OptionChoices{(flags & kOptionForwardReverse) != 0, (flags & kOptionRpmLimit) != 0,
                         (flags & kOptionFreewheel) != 0, (flags & kOptionBlockedMotor) != 0};
}

// Code 9 means 15.6 kHz at 16 MHz but 7.8 kHz at 8 MHz, so a code says nothing without its clock.
SwitchingFrequency switching_frequency(uint8_t code, uint8_t clock_mhz) {
    if (clock_mhz == kClock16Mhz && code == kSwitchingCode9) {
        return SwitchingFrequency::Khz15_6;
    }
    if ((clock_mhz == kClock16Mhz && code == kSwitchingCode10) ||
        (clock_mhz == kClock8Mhz && code == kSwitchingCode9)) {
        return SwitchingFrequency::Khz7_8;
    }
    return SwitchingFrequency::None;
}

std::optional<uint8_t> switching_code(SwitchingFrequency frequency, uint8_t clock_mhz) {
    if (frequency == SwitchingFrequency::Khz7_8 && clock_mhz == kClock8Mhz) {
        return kSwitchingCode9;
    }
    if (frequency == SwitchingFrequency::Khz7_8 && clock_mhz == kClock16Mhz) {
        return kSwitchingCode10;
    }
    if (frequency == SwitchingFrequency::Khz15_6 && clock_mhz == kClock16Mhz) {
        return kSwitchingCode9;
    }
    return std::nullopt;
}

int timing_entry(uint8_t code) {
    for (int entry = 0; entry < kTimingEntryCount; ++entry) {
        if (kTimingCodes[entry] == code) {
            return entry;
        }
    }
    // Code 32, for example, lands here, and timing_code turns this position into 2, not back into
    // 32.
    return kTimingUnknownEntry;
}

std::optional<uint8_t> timing_code(int entry) {
    if (entry < 0 || entry >= kTimingEntryCount) {
        return std::nullopt;
    }
    return kTimingCodes[entry];
}

int brake_entry(uint8_t code) {
    // Tested first because 4 would fail the range check below. That check returns the code as its
    // own position, which relies on kBrakeCodes holding 1 to 3 at positions 1 to 3.
    if (code == kBrakeCodes[kBrakeEntryOff]) {
        return kBrakeEntryOff;
    }
    return code < kBrakeEntryCount ? code : -1;
}

std::optional<uint8_t> brake_code(int entry) {
    // Also catches the -1 that brake_entry gives for an unknown code.
    if (entry < 0 || entry >= kBrakeEntryCount) {
        return std::nullopt;
    }
    return kBrakeCodes[entry];
}

}  // namespace vl
