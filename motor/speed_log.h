#pragma once
// The windows of one speed measurement as plain data: what each 2000 ms window counted and
// showed, with the motor values they were computed with. The dialog draws it as a plot and
// saves it as a CSV file; the command line writes the same file.

#include <cstdint>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "motor/speed_figures.h"
#include "platform/plot.h"

namespace vl {

// One counting window as the dialog showed it.
struct SpeedWindow {
    // From the start of the first window to the end of this one, on the tick.
    uint32_t elapsed_ms = 0;
    uint32_t pulses = 0;
    SpeedFigures speeds;

    bool operator==(const SpeedWindow&) const = default;
};

// The latest run: its windows in order and the motor values in force during it (the buttons
// that change them are disabled while it runs).
struct SpeedLog {
    MotorValues motor;
    std::vector<SpeedWindow> windows;
};

// Told of each window of a run as it is shown.
class SpeedWindowObserver {
  public:
    virtual ~SpeedWindowObserver() = default;
    virtual void window_counted(const SpeedWindow& window) = 0;
};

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
