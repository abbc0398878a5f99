#pragma once
// One run of the program's own commands without a window: the program state on the chosen port,
// the headless main form whose commands run through the main window's table, and the desktop
// that turns each box into a line on the error output. What a command found comes back as its
// outcome; the boxes are only for the user to read.

#include <string>

#include "app/shell.h"
#include "cli/cli_desktop.h"
#include "core/program_state.h"
#include "headless/headless_form.h"

namespace vl::cli {

class CliSession {
  public:
    CliSession(SerialDevice& serial, TickClock& clock, std::ostream& err,
               const std::string& start_directory, const std::string& sets_directory);
    // Lets go of the port, as the window's end does.
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Chooses the port the commands use: "COM1" .. "COM8" or a device path.
    void choose_port(const std::string& port);

    // Runs a command of the main window through its table; the exit status of its outcome.
    int run_window_command(int command);
    // The outcome of the command run last (or begun with begin_command).
    const CommandOutcome& outcome() const { return state.outcome; }
    // The exit status of that outcome.
    int status_since_command() const;
    // Starts the outcome of a command run directly rather than through the table.
    void begin_command() { state.outcome = CommandOutcome{}; }

    CliDesktop desktop;
    ProgramState state;
    headless::HeadlessForm form;

  private:
    MainWindowHandler handler_{state, PortAtStart::GivenByFrontEnd};
};

}  // namespace vl::cli
