#pragma once
// The progress of a long Read or Write in the main window's progress bar: the share of the
// cells done. A Read or Write on a port of the machine ends within a few seconds and shows no
// bar; over the SPI link behind a USB adapter it may take half a minute.

#include <functional>

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// A Read or Write shows its progress once its cells have taken kCellProgressAfterMs since the
// first one, if at that pace all of them take at least kCellProgressJobMs.
inline constexpr uint32_t kCellProgressAfterMs = 1000;
inline constexpr uint32_t kCellProgressJobMs = 3000;

// Whether the cells done so far, the first of them elapsed_ms ago, call for the progress.
bool cell_progress_wanted(uint32_t elapsed_ms, int done, int total);

// Runs job (a Read or a Write in main_window) with its cells' progress in the window's bar
// once they have taken kCellProgressAfterMs, and passes each step on to the observer
// listening before. A bar it showed is taken away at the end.
void run_with_cell_progress(ProgramState& state, DialogWindow& main_window,
                            const std::function<void()>& job);

}  // namespace vl
