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
#include "resources/texts.h"

namespace vl {

// Refusals of the checks, all captioned "Error!" and owned by the main window.
inline constexpr Text kCaptionCheck{TextId::LineCaptionErrorMark};
inline constexpr Text kFullSpeedRange{TextId::ParamsFullSpeedRange};
inline constexpr Text kStopRange{TextId::ParamsStopRange};
inline constexpr Text kFullSpeedAboveNeutral{TextId::ParamsFullSpeedAboveNeutral};
inline constexpr Text kNeutralAboveStop{TextId::ParamsNeutralAboveStop};
inline constexpr Text kBrakeWithGovernor{TextId::ParamsBrakeWithGovernor};
inline constexpr Text kOvertempWithGovernor{TextId::ParamsOvertempWithGovernor};
inline constexpr Text kGovernorValuesMissing{TextId::ParamsGovernorValuesMissing};
inline constexpr Text kUndervoltageWithGovernor{TextId::ParamsUndervoltageWithGovernor};
inline constexpr Text kSwitchingAt8Mhz{TextId::ParamsSwitchingAt8Mhz};
inline constexpr Text kControlSpeedRange{TextId::ParamsControlSpeedRange};
inline constexpr Text kTimingMissing{TextId::ParamsTimingMissing};
inline constexpr Text kStartupPowerRange{TextId::ParamsStartupPowerRange};
inline constexpr Text kCounterRange{TextId::ParamsCounterRange};

inline constexpr Text kStatusWriting{TextId::ParamsStatusWriting};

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
