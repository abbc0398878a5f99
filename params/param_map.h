#pragma once
// What each parameter cell of the controller holds, and how a value shown in the main form
// becomes bytes and back. Pure functions only: the link commands that move the bytes live in
// link/, the form handlers in main_form, read_parameters and write_parameters.

#include <cstdint>
#include <optional>
#include <string>

namespace vl {

// Parameter cells by address. Words keep their high byte at the higher address, except the
// governor word. Addresses 0 to 3 and 29 are never touched.
namespace addr {
inline constexpr uint8_t kStopPulseLow = 4;
inline constexpr uint8_t kStopPulseHigh = 5;
inline constexpr uint8_t kNeutralPulseLow = 6;  // the neutral pulse minus 0.08 ms
inline constexpr uint8_t kNeutralPulseHigh = 7;
inline constexpr uint8_t kFullSpeedPulseLow = 8;
inline constexpr uint8_t kFullSpeedPulseHigh = 9;
inline constexpr uint8_t kOptionFlags = 10;
inline constexpr uint8_t kGovernorMarker = 11;  // 85: the governor frequency is shown
inline constexpr uint8_t kSetupMarker = 12;     // 102: set up with the transmitter
inline constexpr uint8_t kLockByte = 13;
inline constexpr uint8_t kControlSpeed = 14;
inline constexpr uint8_t kUnusedCell15 = 15;  // read once by Read, value not used
inline constexpr uint8_t kSwitchingCode = 16;
inline constexpr uint8_t kBrakeCode = 17;
inline constexpr uint8_t kTimingCode = 18;
inline constexpr uint8_t kStartupPower = 19;
inline constexpr uint8_t kOvertempProtection = 20;
inline constexpr uint8_t kCellSetting = 21;
inline constexpr uint8_t kUndervoltageMode = 22;
inline constexpr uint8_t kLogTransmitterFailures = 23;
inline constexpr uint8_t kLogOvertemperature = 24;
inline constexpr uint8_t kLogUndervoltage = 25;
inline constexpr uint8_t kSignalTolerance = 26;
inline constexpr uint8_t kGovernorWordHigh = 27;
inline constexpr uint8_t kGovernorWordLow = 28;
inline constexpr uint8_t kClockByte = 30;
inline constexpr uint8_t kTypeByte = 31;
inline constexpr uint8_t kVersionMajor = 32;
inline constexpr uint8_t kVersionMinor = 33;
inline constexpr uint8_t kLogBlockedMotor = 34;  // only with kTypeBlockedMotor
inline constexpr uint8_t kRequiredSetupVersion = 35;
inline constexpr uint8_t kGovernorP = 36;         // from version word 0x1011 on
inline constexpr uint8_t kGovernorIInverse = 37;  // 6 minus I, from version word 0x1011 on
}  // namespace addr

// Marker values.
inline constexpr uint8_t kSetupMarkerDone = 102;
inline constexpr uint8_t kGovernorMarkerShown = 85;

// The program's own version, compared with the cell kRequiredSetupVersion.
inline constexpr uint8_t kSetupProgramVersion = 0x20;

// --- PulseWord: a 16-bit count of 0.5 us steps -------------------------------------------

// Neutral is stored as neutral minus this offset.
inline constexpr double kNeutralOffsetMs = 0.08;

// Count of an entered pulse width. The product is taken in double precision from the float
// entry and truncated, so 1.8 (just below 1.8 as a float) stores 3599. Values outside the
// 16-bit range are not expected here: the Write checks keep entries between 0.79 and 2.3 ms.
uint16_t pulse_count_from_ms(float ms);
// The neutral entry minus 0.08 ms, rounded to a float: the value whose count is stored.
float neutral_stored_ms(float neutral_ms);
// Milliseconds of a count (the neutral count still without its 0.08 ms).
double pulse_ms_from_count(uint16_t count);
// "%1.2f" of a width in ms, as the pulse fields show it.
std::string pulse_text(double ms);

inline constexpr uint8_t high_byte(uint16_t word) {
    return static_cast<uint8_t>(word >> 8);
}
inline constexpr uint8_t low_byte(uint16_t word) {
    return static_cast<uint8_t>(word & 0xFF);
}
inline constexpr uint16_t word_of(uint8_t high, uint8_t low) {
    return static_cast<uint16_t>((high << 8) | low);
}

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

uint8_t option_flags(const OptionChoices& choices);
OptionChoices option_choices(uint8_t flags);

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

inline constexpr uint8_t kClock8Mhz = 8;
inline constexpr uint8_t kClock16Mhz = 16;

enum class SwitchingFrequency { None, Khz7_8, Khz15_6 };

// None for a code/clock pair that selects neither frequency.
SwitchingFrequency switching_frequency(uint8_t code, uint8_t clock_mhz);
// The code for a frequency at a clock; nothing when the pair has no code (15.6 kHz at 8 MHz,
// an unknown clock, or no frequency chosen).
std::optional<uint8_t> switching_code(SwitchingFrequency frequency, uint8_t clock_mhz);

// --- Lists and radio groups: cell codes and their positions ------------------------------

inline constexpr int kTimingEntryCount = 6;
inline constexpr int kBrakeEntryCount = 4;
inline constexpr int kBrakeEntryOff = 0;

// Timing list position of a code; an unknown code shows as 7.5 degrees (position 1).
int timing_entry(uint8_t code);
// Code of a timing list position 0 to 5; nothing for any other position.
std::optional<uint8_t> timing_code(int entry);
// Brake list position of a code: 4 and 0 show "off", 1 to 3 their own entry, above 4 none (-1).
int brake_entry(uint8_t code);
// Code of a brake list position 0 to 3; nothing for any other position.
std::optional<uint8_t> brake_code(int entry);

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

// --- GovernorWord (cells 27 high, 28 low) ------------------------------------------------

// From this word on the governor is off; Write switches it off with 0xFF in both bytes.
inline constexpr uint16_t kGovernorOffThreshold = 0xF000;
inline constexpr uint8_t kGovernorOffByte = 0xFF;

inline constexpr bool governor_is_off(uint16_t word) {
    return word >= kGovernorOffThreshold;
}
// Maximum frequency in Hz of a word, integer division: 174666 / (word + 19) at 8 MHz,
// 326947 / (word + 22) at any other clock.
int governor_frequency_hz(uint16_t word, uint8_t clock_mhz);
// The inverse: 174666 / frequency - 19 at 8 MHz, 326947 / frequency - 22 otherwise. Nothing
// for a frequency of 0 or below, or one whose word falls outside 0 to 0xFFFF.
std::optional<uint16_t> governor_word_from_frequency(int frequency_hz, uint8_t clock_mhz);

// --- LockByte (cell 13): a 0 bit is a lock in force; other bits are kept as read ----------

inline constexpr uint8_t kLockBitRcSetup = 0x01;
inline constexpr uint8_t kLockBitTestProgram = 0x02;

inline constexpr bool rc_setup_locked(uint8_t lock_byte) {
    return (lock_byte & kLockBitRcSetup) == 0;
}
inline constexpr bool test_program_locked(uint8_t lock_byte) {
    return (lock_byte & kLockBitTestProgram) == 0;
}
// The kept byte with the two lock bits set from the user's choice.
uint8_t lock_byte_with(uint8_t kept, bool lock_rc_setup, bool lock_test_program);

}  // namespace vl
