#pragma once
// The measurement dialog's record of its latest run: the windows kept as a SpeedLog, drawn in
// the plot under the fields as they come, kept after the run until the next "Motor-Freigabe",
// and saved as a CSV file with "Messung speichern...".

#include "core/program_state.h"
#include "motor/speed_log.h"
#include "platform/dialog_window.h"

namespace vl {

class SpeedRecorder : public SpeedWindowObserver {
  public:
    const SpeedLog& log() const { return log_; }

    // Shows the log in the dialog's plot.
    void show(DialogWindow& dialog) const;
    // A new run with these motor values: the log and the plot start empty, and "Messung
    // speichern..." is disabled until the run has ended.
    void start_run(DialogWindow& dialog, const MotorValues& motor);
    // Appends the window and shows it in the plot of the dialog of the run.
    void window_counted(const SpeedWindow& window) override;
    // The run has ended: "Messung speichern..." is enabled when it counted a window.
    void end_run(DialogWindow& dialog);

  private:
    SpeedLog log_;
    DialogWindow* dialog_ = nullptr;  // the dialog of the run, while it runs
};

// Button "Messung speichern...": asks for a file with the save chooser and writes the log to it
// as CSV, replacing an existing file the chooser asked about. A failure is told in a box with
// the path and why; nothing is written when the chooser is cancelled or the log is empty.
void save_speed_log(ProgramState& state, DialogWindow& dialog, const SpeedLog& log);

}  // namespace vl
