#pragma once
// One command of a window: its command number and the handler that runs it. A window's commands
// are a table of these rows, so that the window and the tests reach a command the same way.

#include <optional>
#include <span>

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

using CommandHandler = void (*)(ProgramState& state, DialogWindow& window);

struct CommandRow {
    int command;
    CommandHandler run;
};

// The handler of command in rows; nothing when the table has no row for it.
inline std::optional<CommandHandler> find_command(std::span<const CommandRow> rows, int command) {
    for (const CommandRow& row : rows) {
        if (row.command == command) {
            return row.run;
        }
    }
    return std::nullopt;
}

// One command of a dialog whose handler keeps what the dialog works with (the main window, the
// record of a run): the command number and the handler's member that runs it. A dialog's
// commands are a table of these, reached the same way by the dialog and by the tests.
template <typename Handler>
struct DialogCommandRow {
    int command;
    void (Handler::*run)(DialogWindow& window);
};

// Runs command on handler through rows; false when the table has no row for it.
template <typename Handler>
bool run_dialog_command(std::span<const DialogCommandRow<Handler>> rows, Handler& handler,
                        DialogWindow& window, int command) {
    for (const DialogCommandRow<Handler>& row : rows) {
        if (row.command == command) {
            (handler.*row.run)(window);
            return true;
        }
    }
    return false;
}

}  // namespace vl
