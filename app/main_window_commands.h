#pragma once
// The main window's commands, one row each: its buttons, its menu, and the controls of the
// parameter form that react on their own. The shell runs a command through this table, and so
// do the tests.

#include <optional>
#include <span>

#include "controller/command_row.h"
#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// The rows of the buttons and the menu (the form's own controls are in main_form_commands()).
std::span<const CommandRow> main_window_commands();

// Runs command through the main window's rows, then the form's, and returns what it found
// (state.outcome, started afresh for it); nothing when neither table has a row for it. While a job
// runs (state.job_running) a command with a row is refused: it does nothing, and its outcome is
// Failure::Busy.
std::optional<CommandOutcome> run_main_window_command(ProgramState& state, DialogWindow& window,
                                                      int command);

}  // namespace vl
