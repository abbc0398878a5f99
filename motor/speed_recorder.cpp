/*
 * Collects the windows of a run and redraws the whole plot from the log after each one. start_run
 * stores the dialog's address and end_run clears it, so window_counted draws only between the two
 * but appends to the log at any time. save_speed_log is independent of the recorder and writes
 * whichever log it is given.
 */
#include "motor/speed_recorder.h"

#include <string>

#include "core/filled_text.h"
#include "core/message_box.h"
#include "motor/motor_texts.h"
#include "platform/file_system.h"
#include "resources/ids.h"

namespace vl {
namespace {

std::string failure_reason(const FileError& result) {
    return result.kind == FileErrorKind::Link || result.kind == FileErrorKind::NotRegularFile
               ? std::string(motor_texts::kNotRegularFile)
               : result.message;
}

}  // namespace

void SpeedRecorder::show(DialogWindow& dialog) const {
    dialog.set_plot(ids::kSpeedPlot, speed_plot(log_));
}

void SpeedRecorder::start_run(DialogWindow& dialog, const MotorValues& motor) {
    // Replaced before show() below, which draws from log_, so the previous run's curve disappears
    // at once.
    log_ = SpeedLog{motor, {}};
    // Not owned: the dialog must stay alive until end_run, because window_counted dereferences
    // this pointer.
    dialog_ = &dialog;
    dialog.set_enabled(ids::kSaveSpeedLogButton, false);
    show(dialog);
}

void SpeedRecorder::window_counted(const SpeedWindow& window) {
    log_.windows.push_back(window);
    if (dialog_ != nullptr) {
        show(*dialog_);
    }
}

void SpeedRecorder::end_run(DialogWindow& dialog) {
    dialog_ = nullptr;
    dialog.set_enabled(ids::kSaveSpeedLogButton, !log_.windows.empty());
}

void save_speed_log(ProgramState& state, DialogWindow& dialog, const SpeedLog& log) {
    if (log.windows.empty()) {
        return;
    }
    const FileChoice choice{std::string(motor_texts::kSaveSpeedLogTitle),
                            std::string(motor_texts::kCsvFilterLabel),
                            std::string(motor_texts::kCsvFilterPattern)};
    const std::optional<std::string> path = state.desktop.choose_save_file(&dialog, choice);
    if (!path) {
        return;
    }
    // Reached only with a non-empty log and a chosen path; success ends silently.
    const FileError result = replace_file(*path, speed_log_csv(log));
    if (!result.ok()) {
        show_failure_box(state, Failure::NotSaved, &dialog,
                         filled_text(motor_texts::kSpeedLogNotSaved, {{"file", *path}}),
                         motor_texts::kCaptionError, failure_reason(result));
    }
}

}  // namespace vl
