#pragma once
// The serial port the adapter sits on: COM1 to COM8, chosen from the Port menu or taken from
// the settings file at start-up.

#include <string>

#include "core/program_state.h"

namespace vl {

inline constexpr int kSerialPortCount = 8;

// "COM1" for n = 1 up to "COM8" for n = 8.
std::string serial_port_text(int n);

// n when label is exactly "COM<n>" with n from 1 to 8; 0 for any other text.
[[nodiscard]] int serial_port_number(const std::string& label);

// Start-up: a label that names COM1 to COM8 checks its Port item and chooses the port (it is
// neither opened nor tested); any other text chooses nothing.
void select_port_from_label(ProgramState& state, DialogWindow& window);

// Port menu command for COMn (n = 1 to 8): checks that item alone, chooses the port, closes the
// port that was open and checks for the adapter on the new one; a failure shows last_error_text
// in the main window's error box. The choice stands either way.
void select_serial_port(ProgramState& state, DialogWindow& window, int n);

}  // namespace vl
