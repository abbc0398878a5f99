#pragma once
// The main window's status detail: a line under the StatusField that tells what its few
// characters cannot. It names the chosen port and its device (or the simulated controller), and
// says when the form shows something other than what the controller holds: a loaded parameter
// set not yet written, or values that must be read again.

#include <string>
#include <string_view>

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

namespace status_detail {

inline constexpr std::string_view kNoPort = "Kein Port gewählt";
inline constexpr std::string_view kPort = "Port: {port}";
inline constexpr std::string_view kPortDevice = "Port: {port} ({device})";
inline constexpr std::string_view kPortSimulated = "Port: {port} (Simulation)";
inline constexpr std::string_view kSetLoaded =
    "Parametersatz {name} geladen, noch nicht geschrieben";
inline constexpr std::string_view kValuesStale = "Werte nicht mehr aktuell: bitte neu lesen";
inline constexpr std::string_view kSetNotKept = "Parametersatz nicht gesichert: {reason}";
inline constexpr std::string_view kSeparator = "  –  ";

}  // namespace status_detail

// The line as the state stands.
std::string status_detail_text(const ProgramState& state);

// Shows it under the main window's StatusField.
void show_status_detail(const ProgramState& state, DialogWindow& main_window);

}  // namespace vl
