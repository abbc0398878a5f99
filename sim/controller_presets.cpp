/*
 * Builds ControllerConfig values for the simulator. Each function starts from a
 * default-constructed config, changes at most a few EEPROM cells or one other field, and returns
 * the result by value, so presets share no state. A change to the defaults of ControllerConfig
 * therefore reaches every preset that does not overwrite the same cell.
 */
#include "sim/controller_presets.h"

namespace vl::sim::presets {
namespace {

// Version 0x3005 is passed as 0x30, 0x05 and lands in cells 32 and 33. No other cell changes, so a
// family with other type bits sets cell 31 itself, as family_3000 does.
ControllerConfig with_version(uint8_t major, uint8_t minor) {
    ControllerConfig config;
    config.eeprom[32] = major;
    config.eeprom[33] = minor;
    return config;
}

}  // namespace

ControllerConfig full_featured() {
    return ControllerConfig{};
}

ControllerConfig family_3000() {
    ControllerConfig config = with_version(0x30, 0x05);
    config.eeprom[31] = 0x01;
    return config;
}

ControllerConfig not_set_up() {
    ControllerConfig config;
    config.eeprom[12] = 0xFF;
    return config;
}

ControllerConfig version_ffff() {
    return with_version(0xFF, 0xFF);
}

ControllerConfig other_family() {
    return with_version(0x21, 0x05);
}

ControllerConfig needs_newer_setup() {
    ControllerConfig config;
    config.eeprom[35] = 0x21;
    return config;
}

ControllerConfig clock_8mhz() {
    ControllerConfig config;
    config.eeprom[30] = 8;
    config.eeprom[16] = 9;
    config.eeprom[31] = 0x1E;
    // 174666 / 800 - 19 = 199: 174666 / (199 + 19) = 801 Hz.
    config.eeprom[27] = 0x00;
    // The word is stored high byte first: 0x00 in cell 27 and 0xC7 in cell 28 give 199.
    config.eeprom[28] = 0xC7;
    return config;
}

ControllerConfig clock_16mhz() {
    ControllerConfig config;
    config.eeprom[30] = 16;
    config.eeprom[16] = 9;
    return config;
}

ControllerConfig odd_cells(uint8_t brake_code) {
    ControllerConfig config;
    config.eeprom[18] = 3;
    config.eeprom[17] = brake_code;
    config.eeprom[21] = 7;
    return config;
}

ControllerConfig version_1002() {
    return with_version(0x10, 0x02);
}

ControllerConfig with_lock_byte(uint8_t lock_byte) {
    ControllerConfig config;
    config.eeprom[13] = lock_byte;
    return config;
}

ControllerConfig other_device(uint8_t code) {
    ControllerConfig config;
    config.device_code = code;
    return config;
}

ControllerConfig answers_second_handshake() {
    ControllerConfig config;
    config.handshake = HandshakeMode::AnswersSecondOnly;
    return config;
}

ControllerConfig spi_only() {
    ControllerConfig config;
    config.handshake = HandshakeMode::NeverAnswers;
    return config;
}

}  // namespace vl::sim::presets
