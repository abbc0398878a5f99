#pragma once
// The windows of one speed measurement as plain data: what each 2000 ms window counted and
// showed, with the motor values they were computed with. The dialog draws it as a plot and
// saves it as a CSV file; the command line writes the same file.

#include <cstdint>
#include <string>
#include <vector>

#include "core/command_observers.h"
#include "core/program_state.h"
#include "motor/speed_figures.h"
#include "platform/plot.h"

namespace vl {

// SpeedWindow, one counting window as the dialog showed it, is part of a command's outcome.

// The latest run: its windows in order and the motor values in force during it (the buttons
// that change them are disabled while it runs).
struct SpeedLog {
    MotorValues motor;
    std::vector<SpeedWindow> windows;
};

// SpeedWindowObserver, told of each window of a run as it is shown, is one of the command
// observers.

// The run as CSV: a header line, then one line per window: seconds since the start of the
// first window (three decimals), pulses, electrical frequency in Hz, electrical speed, motor
// speed and propeller speed in U/min as the dialog showed them, pole count and gear ratio
// ("%1.2f"). Semicolons between fields and a comma before decimals, as a German spreadsheet
// reads them, whatever the locale; UTF-8, each line ended by a line feed.
std::string speed_log_csv(const SpeedLog& log);

// The run as the dialog's plot: propeller and motor speed over the seconds of the run, and
// the newest window in words ("Keine Messwerte" before the first).
PlotData speed_plot(const SpeedLog& log);

}  // namespace vl
