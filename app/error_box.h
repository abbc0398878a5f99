#pragma once
// The one way a failed command of the main window tells the user: the text of
// state.last_error_text in a box captioned "Error", owned by the main window, with the
// StatusField blanked around it.

#include <string_view>

#include "core/program_state.h"

namespace vl {

inline constexpr std::string_view kLastErrorCaption = "Error";

void show_last_error(ProgramState& state);

}  // namespace vl
