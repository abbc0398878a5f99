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

}  // namespace vl
