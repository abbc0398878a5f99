#pragma once
// The main form's own small rules: the entries of its two lists, and the handlers of the
// controls that react on their own (switching frequency, undervoltage mode, RPM control and the
// log Reset). None of them talks to the controller.

#include <span>

#include "controller/command_row.h"
#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// Fills the timing list 1140 and the brake list 1146, once when the form opens.
void fill_main_form_lists(DialogWindow& window);

// The rows of the controls that react on their own: commands 1138, 1139, 1168, 1170, 1171,
// 1175 and 1183 of the main window.
std::span<const CommandRow> main_form_commands();

}  // namespace vl
