#pragma once
// The translation between the program's LineSettings and a terminal's termios: the port is
// always a raw byte line (no echo, no line editing, no character translation, reads that never
// wait in the driver, no modem hang-up on close), and the fields of LineSettings choose the
// rest.

#include <termios.h>

#include "platform/serial_device.h"

namespace vl::posix {

// The termios speed of a baud rate; false for a rate the backend does not offer.
bool speed_for_baud(uint32_t baud_rate, speed_t& speed);

// Writes the raw base set-up and the fields of settings into t. False when settings asks for
// something a termios line cannot do (1.5 stop bits, an unknown rate or frame size).
bool apply_line_settings(const LineSettings& settings, termios& t);

// Puts t into the raw base set-up, flow control off, keeping its rate, frame and parity check.
void make_raw_line(termios& t);

// What t means in LineSettings terms; the rate is 0 when it is not one the backend offers.
// DTR and RTS controls read as Keep: termios does not hold them.
LineSettings line_settings_from(const termios& t);

// True when every flag and value that apply_line_settings sets is the same in both.
bool same_line_settings(const termios& wanted, const termios& seen);

}  // namespace vl::posix
