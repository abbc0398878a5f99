#pragma once
// The motor's pole count and the gearbox ratio (state.motor) as the two speed-tool dialogs
// show, check and save them in their fields 1176 and 1220, and the governor dialog's
// calculation from a desired rotor speed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// Field texts are taken up to this many characters.
inline constexpr std::size_t kMotorFieldTextLength = 9;

// The highest pole count that fits the settings file's two characters and is even.
inline constexpr int32_t kMaxPoleCount = 98;

enum class PoleCountCheck { Accepted, NotAllowed, Odd, TooWide };

// The checks of a typed pole count, in the order they refuse: 0 or below (a negative count
// would make every speed negative, and one of -10 or below does not fit the file), odd,
// above 98. No number counts as 0.
PoleCountCheck check_pole_count(std::optional<int32_t> pole_count);
// The message of a refusal; empty for Accepted.
std::string_view pole_count_refusal_text(PoleCountCheck check);

// The ratio a field text gives: the first comma read as a decimal point, at most 8 characters
// parsed. Nothing when there is no number, when it is 0, or when it is not finite.
std::optional<float> gear_ratio_from_text(std::string_view field_text);

// Loads the values from the settings file (defaults 2 and 1; a file that cannot be opened is
// told and the values in effect stay) and shows them: field 1176 "%2d", field 1220 "%1.2f".
void show_motor_values(ProgramState& state, DialogWindow& dialog);

// Button 1221 of both dialogs: checks the typed pole count and takes it over, then stores it
// and the typed ratio in the settings file. A refused pole count changes nothing; when the
// file cannot be opened the pole count has been taken over and the ratio not. A ratio that is
// no number, 0 or not finite becomes 1, shown as "   1". No confirmation is shown.
void save_motor_values(ProgramState& state, DialogWindow& dialog);

// What the governor dialog and the measurement dialog share: 1221 saves the motor values, OK
// and Cancel close the dialog. Each dialog lists these among its command rows.
class MotorDialogHandler : public DialogHandler {
  protected:
    explicit MotorDialogHandler(ProgramState& state) : state_(state) {}
    void save_values(DialogWindow& dialog) { save_motor_values(state_, dialog); }
    template <int Result>
    void end(DialogWindow& dialog) {
        dialog.end_dialog(Result);
    }

    ProgramState& state_;
};

// Button 1216 of the governor dialog: from the desired rotor speed in field 1218 (no number
// counts as 0) the motor speed (1219), electrical speed (1215) and frequency (1212), "%4d".
void calculate_from_rotor_speed(ProgramState& state, DialogWindow& dialog);

}  // namespace vl
