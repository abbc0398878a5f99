#pragma once
// The Write command (button 1150): checks the values shown in the form against fixed limits,
// against each other and against the controller read last, then stores them cell by cell, each
// write confirmed by read-back, stopping at the first mismatch.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

// One cell Write stores, with the value sent (its low 8 bits go to the controller).
struct CellWrite {
    uint8_t address;
    int value;
    bool operator==(const CellWrite&) const = default;
};

// What Write stores for the form as it stands, in its order: the pulse words and timing, then,
// once the governor is settled (both bytes 0xFF without RPM control), the other cells.
struct WritePlan {
    std::vector<CellWrite> pulses;
    std::vector<CellWrite> settings;
    bool rpm_control = false;
};

// Write's checks of the form, in its order, each refusal shown as Write shows it (nothing is
// returned then), and the cells it would store. Sends nothing; a front end that only shows what
// a Write would do runs this after the same start as Write.
[[nodiscard]] std::optional<WritePlan> plan_parameter_writes(ProgramState& state,
                                                             DialogWindow& main_window);
// Every cell of the plan in the order Write stores them.
std::vector<CellWrite> cells_of(const WritePlan& plan);

void write_parameters(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
