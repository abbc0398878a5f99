#pragma once
// The StatusField of the window that currently receives status output (state.current_window).
// A window without a StatusField, or no window at all, shows nothing.

#include <string_view>

#include "core/program_state.h"

namespace vl {

void set_status_text(ProgramState& state, std::string_view text);
void set_status_enabled(ProgramState& state, bool enabled);
// Paints the current window at once.
void repaint_current_window(ProgramState& state);

}  // namespace vl
