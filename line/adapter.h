#pragma once
// Adapter detection (DSR must follow DTR) and the controller's reset sequences.

#include <string_view>

#include "core/program_state.h"
#include "resources/texts.h"

namespace vl {

// printf-style template; %s is the port label.
inline constexpr Text kNoAdaptorFound{TextId::LineNoAdaptorFound};

// 0 = adapter present, or no serial port chosen; 1 = failure with last_error_text set.
[[nodiscard]] int detect_adapter(ProgramState& state);
// Holds the controller in reset for 100 ms, then lets its firmware start for 500 ms.
void restart_controller(ProgramState& state);
// Programming-mode entries; 1 = the port could not be opened (last_error_text set).
[[nodiscard]] int isp_reset_pulse_short(ProgramState& state);
[[nodiscard]] int isp_reset_pulse_long(ProgramState& state);

}  // namespace vl
