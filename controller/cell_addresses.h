#pragma once
// The controller's parameter cells by address, their marker values, and the encodings that more
// than one command reads or writes: 16-bit words split into bytes, the clock byte, the governor
// word and the lock byte. Pure definitions and functions only.

#include <cstdint>
#include <optional>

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

inline constexpr uint8_t high_byte(uint16_t word) {
    return static_cast<uint8_t>(word >> 8);
}
inline constexpr uint8_t low_byte(uint16_t word) {
    return static_cast<uint8_t>(word & 0xFF);
}
inline constexpr uint16_t word_of(uint8_t high, uint8_t low) {
    return static_cast<uint16_t>((high << 8) | low);
}

// --- Clock byte (cell 30) ------------------------------------------------------------

inline constexpr uint8_t kClock8Mhz = 8;
inline constexpr uint8_t kClock16Mhz = 16;

// --- GovernorWord (cells 27 high, 28 low) ------------------------------------------------

// From this word on the governor is off; Write switches it off with 0xFF in both bytes.
inline constexpr uint16_t kGovernorOffThreshold = 0xF000;
inline constexpr uint8_t kGovernorOffByte = 0xFF;

inline constexpr bool governor_is_off(uint16_t word) {
    return word >= kGovernorOffThreshold;
}
// Maximum frequency in Hz of a word, integer division: 174666 / (word + 19) at 8 MHz,
// 326947 / (word + 22) at any other clock.
[[nodiscard]] int governor_frequency_hz(uint16_t word, uint8_t clock_mhz);
// The inverse: 174666 / frequency - 19 at 8 MHz, 326947 / frequency - 22 otherwise. Nothing
// for a frequency of 0 or below, or one whose word falls outside 0 to 0xFFFF.
[[nodiscard]] std::optional<uint16_t> governor_word_from_frequency(int frequency_hz,
                                                                   uint8_t clock_mhz);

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
[[nodiscard]] uint8_t lock_byte_with(uint8_t kept, bool lock_rc_setup, bool lock_test_program);

}  // namespace vl
