#pragma once
// The firmware update as the main window runs it: beside its StatusField the window's progress
// bar follows the update's progress observer, and ends at 100 when the update succeeded (it
// stays until the next command) or goes when it failed.

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// Menu command 1147 in the main window.
void run_update_in_window(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
