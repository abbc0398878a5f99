#pragma once
// The main window's status detail: a line under the StatusField that tells what its few
// characters cannot. It names the chosen port and its device (or the simulated controller), and
// says when the form shows something other than what the controller holds: a loaded parameter
// set not yet written, or values that must be read again.

#include <string>
#include <string_view>

#include "core/program_state.h"
#include "platform/dialog_window.h"
#include "resources/texts.h"

namespace vl {

namespace status_detail {

inline constexpr Text kNoPort{TextId::AppStatusNoPort};
inline constexpr Text kPort{TextId::AppStatusPort};
inline constexpr Text kPortDevice{TextId::AppStatusPortDevice};
inline constexpr Text kPortSimulated{TextId::AppStatusPortSimulated};
inline constexpr Text kSetLoaded{TextId::AppStatusSetLoaded};
inline constexpr Text kValuesStale{TextId::AppStatusValuesStale};
inline constexpr Text kSetNotKept{TextId::AppStatusSetNotKept};
inline constexpr std::string_view kSeparator = "  –  ";

}  // namespace status_detail

// The line as the state stands.
std::string status_detail_text(const ProgramState& state);

// Shows it under the main window's StatusField.
void show_status_detail(const ProgramState& state, DialogWindow& main_window);

}  // namespace vl
