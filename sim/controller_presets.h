#pragma once
// Ready-made controllers for tests and for `vlsetup --simulate`. Each starts from the default
// parameter set (sim/README.md) and changes only what its name says.

#include <cstdint>

#include "sim/controller_config.h"

namespace vl::sim::presets {

// Family 0x1000, version 0x1011, every feature (type bits 0x1F), 16 MHz: the default.
ControllerConfig full_featured();
// Family 0x3000 (version 0x3005), the reduced feature set: 15.6 kHz only (type bits 0x01).
ControllerConfig family_3000();
// Not set up with the transmitter yet: marker cell 12 is 0xFF instead of 102.
ControllerConfig not_set_up();
// Version bytes 0xFF 0xFF: no setup made, or values invalidated.
ControllerConfig version_ffff();
// Version 0x2105: a family this program does not know.
ControllerConfig other_family();
// Asks for setup program 0x21 or newer (cell 35), one above this program's 0x20.
ControllerConfig needs_newer_setup();
// 8 MHz clock: switching code 9 (7.8 kHz), no 15.6 kHz (type bits 0x1E), governor word for
// about 800 Hz at 8 MHz.
ControllerConfig clock_8mhz();
// 16 MHz clock with switching code 9 (15.6 kHz).
ControllerConfig clock_16mhz();
// Cells with values outside the usual choices: timing code 3, the given brake code (0 or 7),
// cell setting 7.
ControllerConfig odd_cells(uint8_t brake_code = 7);
// Version 0x1002: too old for the lock functions (version within the family below 3).
ControllerConfig version_1002();
// The lock byte as given (bit 0: transmitter setup allowed, bit 1: test program allowed).
ControllerConfig with_lock_byte(uint8_t lock_byte);
// Another device on the adapter: answers the probe with code (0xFA, 0xFB, 0xFD, 0xFE; 0x00 or
// 0xFF for a device that does not answer at all).
ControllerConfig other_device(uint8_t code);
// Firmware that answers only the second UART handshake.
ControllerConfig answers_second_handshake();
// SPI-only firmware: the UART handshake is never answered.
ControllerConfig spi_only();

}  // namespace vl::sim::presets
