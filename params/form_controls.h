#pragma once
// Which control of the main form stands for which cell value: the radio groups and the log
// counter fields. Read checks and fills them from the cells, Write turns them back into
// bytes, and the form's own handlers work on the same groups.

#include <array>
#include <cstddef>
#include <cstdint>

#include "params/cell_encodings.h"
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

// A log counter field and its cell, in the order they are read and written. The last one,
// the blocked-motor counter, exists only on controllers with kTypeBlockedMotor.
struct CounterCell {
    int field;
    uint8_t address;
};

inline constexpr std::array kCounterCells{
    CounterCell{ids::kLogTransmitterField, addr::kLogTransmitterFailures},
    CounterCell{ids::kLogOvertempField, addr::kLogOvertemperature},
    CounterCell{ids::kLogUndervoltageField, addr::kLogUndervoltage},
    CounterCell{ids::kLogBlockedMotorField, addr::kLogBlockedMotor}};
inline constexpr std::size_t kBlockedMotorCounter = 3;

// Whether the counter at index exists on a controller with these type bits.
inline constexpr bool counter_offered(std::size_t index, uint8_t type_bits) {
    return index != kBlockedMotorCounter || has_type_bit(type_bits, kTypeBlockedMotor);
}

}  // namespace vl
