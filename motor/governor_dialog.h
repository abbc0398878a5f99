#pragma once
// The RPM governor (dialog 1231 "Drehzahlregelung"): the controller keeps a governor word, from
// which it derives the highest electrical frequency of the motor phases, and a P and an I value
// for its control loop. The dialog reads them, shows the frequency as speeds of the motor and
// the rotor, calculates the frequency from a desired rotor speed and writes word, P and I.
// What it leaves in state.governor is what the main form's Write sends.

#include <optional>
#include <span>

#include "controller/command_row.h"
#include "motor/motor_values.h"

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// Above this frequency Write refuses ("max. 2500 Hz").
inline constexpr int kMaxGovernorFrequencyHz = 2666;
// A word read above this shows as frequency 0 and marks the governor values as not present.
inline constexpr int kUnsetGovernorWord = 65520;
// Ranges of the P and I values; the controller keeps 6 - I.
inline constexpr int kGovernorPMin = 1;
inline constexpr int kGovernorPMax = 10;
inline constexpr int kGovernorIMin = 1;
inline constexpr int kGovernorIMax = 5;
inline constexpr int kGovernorIBase = 6;
// P and I shown when no governor values are present.
inline constexpr int kGovernorDefaultPi = 3;

// Command 1210 of the main window: refuses with "Zuerst Werte einlesen!" until values have
// been read, blanks the main form's field 1212 and runs dialog 1231 over main_window.
void open_governor_dialog(ProgramState& state, DialogWindow& main_window);

// Button 1213: reloads the motor values, connects, reads the set-up marker, the governor word
// and (from version 0x1011 on) P and I, and shows them; enables Calculate, Write and the rotor
// speed field.
void read_governor(ProgramState& state, DialogWindow& dialog, DialogWindow& main_window);

// Button 1214: checks the frequency in field 1212 and, from version 0x1011 on, P and I, then
// writes the word, P and I over the link as the last connection left it, reads the word back
// and shows what it means. Nothing is written when a value is refused.
void write_governor(ProgramState& state, DialogWindow& dialog);

// The lowest frequency Write takes at a clock: its word fits and does not read as "governor off".
int lowest_governor_frequency_hz(uint8_t clock_mhz);

class GovernorDialogHandler : public MotorDialogHandler {
  public:
    GovernorDialogHandler(ProgramState& state, DialogWindow& main_window)
        : MotorDialogHandler(state), main_window_(main_window) {}
    void on_init(DialogWindow& window) override;
    void on_command(DialogWindow& window, int command) override;

    // The dialog's commands, one row each.
    static std::span<const DialogCommandRow<GovernorDialogHandler>> commands();

  private:
    void read(DialogWindow& window) { read_governor(state_, window, main_window_); }
    void write(DialogWindow& window) { write_governor(state_, window); }
    // Calculate: the frequency and speeds of the rotor speed typed, with the motor values shown.
    void calculate(DialogWindow& window);

    DialogWindow& main_window_;
};

}  // namespace vl
