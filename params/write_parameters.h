#pragma once
// The Write command (button 1150): checks the values shown in the form against fixed limits,
// against each other and against the controller read last, then stores them cell by cell, each
// write confirmed by read-back, stopping at the first mismatch.

#include <string_view>

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// Refusals of the checks, all captioned "Error!" and owned by the main window.
inline constexpr std::string_view kCaptionCheck = "Error!";
inline constexpr std::string_view kFullSpeedRange = "Vollgas 1.8 - 2.3ms !";
inline constexpr std::string_view kStopRange = "Stopp 0.8 - 1.7ms !";
inline constexpr std::string_view kFullSpeedAboveNeutral = "Neutral-Vollgas >= 0.25ms !";
inline constexpr std::string_view kNeutralAboveStop = "neutral-stop >= 0.07ms !";
inline constexpr std::string_view kBrakeWithGovernor = "Bremse bei Drehzahlregelung nicht möglich!";
inline constexpr std::string_view kOvertempWithGovernor =
    "Uebertemp-Abschaltung bei Drehzahlregelung nicht möglich! ";
inline constexpr std::string_view kGovernorValuesMissing = "Werte für Drehzahlregelung fehlen!";
inline constexpr std::string_view kUndervoltageWithGovernor =
    "Unterspg-Abschaltung bei Drehzahlregelung nicht möglich! ";
inline constexpr std::string_view kSwitchingAt8Mhz = "Takt-Frequenz bei 8MHz nicht möglich!";
inline constexpr std::string_view kControlSpeedRange = "Softanlauf 1 - 50!";
inline constexpr std::string_view kTimingMissing = "Timing?";
inline constexpr std::string_view kStartupPowerRange = "Leistung Anlauf 1 - 50!";
inline constexpr std::string_view kCounterRange = "Zähler 0 - 255!";

inline constexpr std::string_view kStatusWriting = "schreiben.....";

void write_parameters(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
