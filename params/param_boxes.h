#pragma once
// The ways the parameter commands talk to the user: message boxes, the refusal when no values
// have been read, and the tidy-ups of the main window's StatusField.

#include <string_view>

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// An OK box; owner nullptr gives a box of its own.
void show_box(ProgramState& state, DialogWindow* owner, std::string_view text,
              std::string_view caption);

// True when values have been read; otherwise shows "Zuerst Werte einlesen!" (caption
// "Error!", no owner) and returns false.
bool require_values_read(ProgramState& state);

// Enables the StatusField, shows text in it and repaints.
void show_status_busy(ProgramState& state, std::string_view text);
// Shows text in the StatusField, disables it and repaints: the end of every command.
void finish_status(ProgramState& state, std::string_view text);

// connect_controller for a command of the main window or its dialogs. A failure it has not
// shown itself (the port could not be reopened, e.g. an adapter unplugged since the last
// command) is shown as the main window shows a failed command, so no failure goes unseen.
// The StatusField is blanked and disabled after any failure.
bool connect_or_report(ProgramState& state, DialogWindow& main_window);

// The one way a failed command of the main window tells the user: last_error_text in a box
// captioned "Error" owned by main_window, its StatusField enabled and blanked before and
// disabled after.
void show_last_error(ProgramState& state, DialogWindow& main_window);

// Adapter detection and connection for a command of the main window. A missing adapter is
// shown in a box owned by main_window; connection failures have been reported by the session.
// Either way the StatusField is blanked and disabled. True when the controller is reached.
bool reach_controller(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
