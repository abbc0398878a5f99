#pragma once
// The Read command (button 1149): connects, checks who the controller is, reads every
// parameter cell and fills the main form, enabling the controls this controller offers.

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// Boxes of the Read command.
inline constexpr std::string_view kNoPortChosen = "  PORT ?";
inline constexpr std::string_view kCaptionNoPortChosen = "ERROR!";

// Status texts.
inline constexpr std::string_view kStatusConnecting = "verbinden....";
inline constexpr std::string_view kStatusReading = "lesen.....";
inline constexpr std::string_view kStatusDone = "OK";

void read_parameters(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
