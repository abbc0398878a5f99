#pragma once
// The firmware update (menu item 1147 "Update-Datei öffnen"): the user picks an update file,
// the program checks it against the connected controller's version and, once confirmed, sends
// its records page by page with the link's page commands. At the end the controller's RC-setup
// lock is released and its values count as not read.

#include "core/program_state.h"
#include "platform/dialog_window.h"
#include "update/update_file.h"

namespace vl {

// The percentage and the window's event handling start once the update has run this long.
inline constexpr uint32_t kQuietStartMs = 1000;
// How long "OK" shows before the StatusField is disabled.
inline constexpr uint32_t kSuccessShownMs = 1000;

// The open-file chooser for update files: 1 when a file was chosen (update_path replaced), 0 when
// cancelled or no name was given (update_path unchanged).
[[nodiscard]] int choose_update_file(ProgramState& state);

// The command of menu item 1147, the whole update from the choice of the file to the release of
// the RC-setup lock. While it runs (it lets the window handle events once a second has passed)
// state.job_running is set, and every other command is refused.
void run_firmware_update(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
