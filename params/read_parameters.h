#pragma once
// The Read command (button 1149): connects, checks who the controller is, reads every
// parameter cell and fills the main form, enabling the controls this controller offers.

#include <string_view>

#include "core/program_state.h"
#include "platform/dialog_window.h"
#include "resources/texts.h"

namespace vl {

inline constexpr Text kStatusReading{TextId::ParamsStatusReading};

// The Read command; true when the form shows a newly read controller.
[[nodiscard]] bool read_parameter_values(ProgramState& state, DialogWindow& main_window);
void read_parameters(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
