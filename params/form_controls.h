#pragma once
// Which control of the main form stands for which cell value: the pulse fields, the lists, the
// radio groups, the number fields and the log counters, each with the cell it is read from and
// written to and the key under which a parameter set keeps it, and the check boxes a set keeps.
// Read fills the form from the cells, Write turns it back into bytes, the parameter set's form
// and file walk the same rows, and the form's own handlers work on the same groups. A new
// control of one of these kinds is one row here; Read and Write name each row where the
// controller's order of reads and writes places it. The switching frequency and the governor
// have procedures of their own and stay with their handlers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "params/cell_encodings.h"
#include "params/param_set.h"
#include "resources/ids.h"

namespace vl {

// A radio button and the cell value it stands for.
struct RadioCell {
    int radio;
    uint8_t value;
};

inline constexpr std::array kUndervoltageRadios{
    RadioCell{ids::kUndervoltageIgnore, kUndervoltageIgnore},
    RadioCell{ids::kUndervoltageReduce, kUndervoltageReduce},
    RadioCell{ids::kUndervoltageSwitchOff, kUndervoltageSwitchOff}};
inline constexpr std::array kCellSettingRadios{RadioCell{ids::kCells08V, kCells08V},
                                               RadioCell{ids::kCells2Lipo, kCells2Lipo},
                                               RadioCell{ids::kCells3Lipo, kCells3Lipo}};
inline constexpr std::array kToleranceRadios{RadioCell{ids::kToleranceSmall, kToleranceSmall},
                                             RadioCell{ids::kToleranceMedium, kToleranceMedium},
                                             RadioCell{ids::kToleranceHigh, kToleranceHigh}};

// A pulse field and the 16-bit word of 0.5 us steps behind it: the word's cells, what its
// milliseconds lack of the pulse shown (neutral is stored less 0.08 ms), and the set's keys for
// the milliseconds and for the word as the controller held it.
struct PulseField {
    int field;
    uint8_t high_address;
    uint8_t low_address;
    double offset_ms;
    const char* set_key;
    const char* word_key;
    double ParamSet::*ms;
};

inline constexpr PulseField kFullSpeedPulse{ids::kFullSpeedField,     addr::kFullSpeedPulseHigh,
                                            addr::kFullSpeedPulseLow, 0.0,
                                            "full_speed_pulse_ms",    "full_speed",
                                            &ParamSet::full_speed_ms};
inline constexpr PulseField kNeutralPulse{ids::kNeutralField,     addr::kNeutralPulseHigh,
                                          addr::kNeutralPulseLow, kNeutralOffsetMs,
                                          "neutral_pulse_ms",     "neutral",
                                          &ParamSet::neutral_ms};
inline constexpr PulseField kStopPulse{
    ids::kStopField, addr::kStopPulseHigh, addr::kStopPulseLow, 0.0, "stop_pulse_ms",
    "stop",          &ParamSet::stop_ms};
// In the order Read reads them and a set keeps them (its pulse_words too); Write stores them in
// the controller's own order.
inline constexpr std::array kPulseFields{kFullSpeedPulse, kNeutralPulse, kStopPulse};

// A list that stands for one cell, the list position being the choice a parameter set keeps.
// Read and Write turn positions into codes and back with the list's own functions
// (timing_entry and timing_code, brake_entry and brake_code).
struct ListField {
    int list;
    uint8_t address;
    const char* set_key;
    Choice ParamSet::*choice;
};

inline constexpr ListField kTimingField{ids::kTimingList, addr::kTimingCode, "timing",
                                        &ParamSet::timing};
inline constexpr ListField kBrakeField{ids::kBrakeList, addr::kBrakeCode, "brake",
                                       &ParamSet::brake};
// In the order a parameter set keeps them.
inline constexpr std::array kListFields{kTimingField, kBrakeField};

// A radio group that stands for one cell: the cell, the group's buttons with their cell values,
// and where a parameter set keeps the choice (its file key and its member).
struct RadioField {
    uint8_t address;
    std::span<const RadioCell> radios;
    const char* set_key;
    Choice ParamSet::*choice;
};

inline constexpr RadioField kUndervoltageField{addr::kUndervoltageMode, kUndervoltageRadios,
                                               "undervoltage_mode", &ParamSet::undervoltage_mode};
inline constexpr RadioField kCellSettingField{addr::kCellSetting, kCellSettingRadios,
                                              "cell_setting", &ParamSet::cell_setting};
inline constexpr RadioField kToleranceField{addr::kSignalTolerance, kToleranceRadios,
                                            "signal_tolerance", &ParamSet::signal_tolerance};
// In the order a parameter set keeps them. The controller's own order of reads and writes is
// kept by Read and Write, which name each row where it comes.
inline constexpr std::array kRadioFields{kUndervoltageField, kCellSettingField, kToleranceField};

// The radio button of a group entry, whether the group lists bare buttons or buttons with cells.
inline constexpr int radio_id(const RadioCell& cell) {
    return cell.radio;
}
inline constexpr int radio_id(int id) {
    return id;
}

// The switching-frequency buttons, 7,8 kHz first: their position is how a parameter set names
// the frequency.
inline constexpr std::array kSwitchingRadios{ids::kSwitching78Radio, ids::kSwitching156Radio};

// A number field that stands for one cell, shown with three places: the cell, how many of the
// field's characters Write reads, and where a parameter set keeps the number.
struct NumberField {
    int field;
    uint8_t address;
    std::size_t write_chars;
    const char* set_key;
    int ParamSet::*number;
};

inline constexpr NumberField kControlSpeedNumber{ids::kControlSpeedField, addr::kControlSpeed, 4,
                                                 "control_speed", &ParamSet::control_speed};
inline constexpr NumberField kStartupPowerNumber{ids::kStartupPowerField, addr::kStartupPower, 9,
                                                 "startup_power", &ParamSet::startup_power};
// In the order a parameter set keeps them.
inline constexpr std::array kNumberFields{kControlSpeedNumber, kStartupPowerNumber};

// A check box a parameter set keeps as true or false. Read and Write know the cells behind
// them: the option flags, the overtemperature cell and the governor word.
struct CheckField {
    int check;
    const char* set_key;
    bool ParamSet::*checked;
};

// In the order a parameter set keeps them.
inline constexpr std::array kCheckFields{
    CheckField{ids::kOvertempCheck, "overtemp_protection", &ParamSet::overtemp_protection},
    CheckField{ids::kBlockedMotorCheck, "blocked_motor_protection",
               &ParamSet::blocked_motor_protection},
    CheckField{ids::kRpmLimitCheck, "rpm_limit", &ParamSet::rpm_limit},
    CheckField{ids::kFreewheelCheck, "active_freewheeling", &ParamSet::active_freewheeling},
    CheckField{ids::kForwardReverseCheck, "forward_reverse", &ParamSet::forward_reverse},
    CheckField{ids::kRpmControlCheck, "rpm_control", &ParamSet::rpm_control}};

// A log counter field, its cell and its key in a parameter set, in the order they are read and
// written (and a set's log_counters hold them). The last one, the blocked-motor counter, exists
// only on controllers with kTypeBlockedMotor.
struct CounterCell {
    int field;
    uint8_t address;
    const char* set_key;
};

inline constexpr std::array kCounterCells{
    CounterCell{ids::kLogTransmitterField, addr::kLogTransmitterFailures,
                "log_transmitter_failures"},
    CounterCell{ids::kLogOvertempField, addr::kLogOvertemperature, "log_overtemperature"},
    CounterCell{ids::kLogUndervoltageField, addr::kLogUndervoltage, "log_undervoltage"},
    CounterCell{ids::kLogBlockedMotorField, addr::kLogBlockedMotor, "log_blocked_motor"}};
static_assert(kCounterCells.size() == std::tuple_size_v<decltype(ParamSet::log_counters)>);
inline constexpr std::size_t kBlockedMotorCounter = 3;

// Whether the counter at index exists on a controller with these type bits.
inline constexpr bool counter_offered(std::size_t index, uint8_t type_bits) {
    return index != kBlockedMotorCounter || has_type_bit(type_bits, kTypeBlockedMotor);
}

}  // namespace vl
