#pragma once
// What each parameter cell of the controller holds, and how a value shown in the main form
// becomes bytes and back. Pure functions only: the cell addresses and the encodings other commands
// share are in controller/cell_addresses.h, the form handlers in main_form, read_parameters and
// write_parameters.

#include <cstdint>
#include <optional>
#include <string>

#include "controller/cell_addresses.h"

namespace vl {

// --- PulseWord: a 16-bit count of 0.5 us steps -------------------------------------------

// Neutral is stored as neutral minus this offset.
inline constexpr double kNeutralOffsetMs = 0.08;

// Count of an entered pulse width. The product is taken in double precision from the float
// entry and truncated, so 1.8 (just below 1.8 as a float) stores 3599. Values outside the
// 16-bit range are not expected here: the Write checks keep entries between 0.79 and 2.3 ms.
[[nodiscard]] uint16_t pulse_count_from_ms(float ms);
// The neutral entry minus 0.08 ms, rounded to a float: the value whose count is stored.
[[nodiscard]] float neutral_stored_ms(float neutral_ms);
// Milliseconds of a count (the neutral count still without its 0.08 ms).
[[nodiscard]] double pulse_ms_from_count(uint16_t count);
// "%1.2f" of a width in ms, as the pulse fields show it.
[[nodiscard]] std::string pulse_text(double ms);

// --- OptionFlags (cell 10), built from scratch on every write ----------------------------

inline constexpr uint8_t kOptionForwardReverse = 0x04;
inline constexpr uint8_t kOptionRpmLimit = 0x08;
inline constexpr uint8_t kOptionFreewheel = 0x10;
inline constexpr uint8_t kOptionBlockedMotor = 0x80;

struct OptionChoices {
    bool forward_reverse = false;
    bool rpm_limit = false;
    bool freewheel = false;
    bool blocked_motor = false;
};

[[nodiscard]] uint8_t option_flags(const OptionChoices& choices);
[[nodiscard]] OptionChoices option_choices(uint8_t flags);

// --- TypeBits (cell 31): the features of the connected controller ------------------------

inline constexpr uint8_t kType156Khz = 0x01;
inline constexpr uint8_t kTypeBlockedMotor = 0x02;
inline constexpr uint8_t kTypeGovernor = 0x04;
inline constexpr uint8_t kTypeForwardReverse = 0x08;
inline constexpr uint8_t kTypeFreewheel = 0x10;

inline constexpr bool has_type_bit(uint8_t type_bits, uint8_t bit) {
    return (type_bits & bit) != 0;
}

// --- SwitchingCode (cell 16), read together with the clock byte --------------------------

enum class SwitchingFrequency { None, Khz7_8, Khz15_6 };

// None for a code/clock pair that selects neither frequency.
[[nodiscard]] SwitchingFrequency switching_frequency(uint8_t code, uint8_t clock_mhz);
// The code for a frequency at a clock; nothing when the pair has no code (15.6 kHz at 8 MHz,
// an unknown clock, or no frequency chosen).
[[nodiscard]] std::optional<uint8_t> switching_code(SwitchingFrequency frequency,
                                                    uint8_t clock_mhz);

// --- Lists and radio groups: cell codes and their positions ------------------------------

inline constexpr int kTimingEntryCount = 6;
inline constexpr int kBrakeEntryCount = 4;
inline constexpr int kBrakeEntryOff = 0;

// Timing list position of a code; an unknown code shows as 7.5 degrees (position 1).
[[nodiscard]] int timing_entry(uint8_t code);
// Code of a timing list position 0 to 5; nothing for any other position.
[[nodiscard]] std::optional<uint8_t> timing_code(int entry);
// Brake list position of a code: 4 and 0 show "off", 1 to 3 their own entry, above 4 none (-1).
[[nodiscard]] int brake_entry(uint8_t code);
// Code of a brake list position 0 to 3; nothing for any other position.
[[nodiscard]] std::optional<uint8_t> brake_code(int entry);

inline constexpr uint8_t kOvertempOn = 3;
inline constexpr uint8_t kOvertempOff = 1;
inline constexpr uint8_t kCells08V = 255;
inline constexpr uint8_t kCells2Lipo = 2;
inline constexpr uint8_t kCells3Lipo = 3;
inline constexpr uint8_t kUndervoltageIgnore = 1;
inline constexpr uint8_t kUndervoltageReduce = 2;
inline constexpr uint8_t kUndervoltageSwitchOff = 3;
inline constexpr uint8_t kToleranceSmall = 1;
inline constexpr uint8_t kToleranceMedium = 2;
inline constexpr uint8_t kToleranceHigh = 3;

}  // namespace vl
