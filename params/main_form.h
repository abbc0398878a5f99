#pragma once
// The main form's own small rules: the entries of its two lists, and the handlers of the
// controls that react on their own (switching frequency, undervoltage mode, RPM control and the
// log Reset). None of them talks to the controller.

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// Fills the timing list 1140 and the brake list 1146, once when the form opens.
void fill_main_form_lists(DialogWindow& window);

// Handles commands 1138, 1139, 1168, 1170, 1171, 1175 and 1183 of the main window; true when
// the command was one of them.
bool handle_main_form_command(ProgramState& state, DialogWindow& window, int command);

}  // namespace vl
