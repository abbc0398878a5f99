#pragma once
// The program's start and end and the main window (dialog 1227): its start-up and the
// dispatch of its buttons and menu commands.

#include <optional>
#include <string>

#include "core/program_state.h"

namespace vl {

// The current directory, once at start, as the start directory of the run; on failure
// "_getcwd error" goes to the error output and the result is empty.
std::string find_start_directory();

// Runs the main window modally until it ends; returns the program's exit code, 0.
int start_program(ProgramState& state);

// Where the main window's port comes from at start-up.
enum class PortAtStart {
    FromSettingsFile,  // the port text of the settings file, as the program starts
    GivenByFrontEnd,   // the one the front end chose (the command line, a test): no settings file
};

// The main window's start-up: StatusField off, the port text loaded from the settings file and its
// port chosen (unless the front end gives the port), the form's lists filled.
void init_main_window(ProgramState& state, DialogWindow& window,
                      PortAtStart port = PortAtStart::FromSettingsFile);

// "Ende" (command 2, also Escape and the close box): stores the port text, closes the port and
// ends the main window. Does nothing while a job runs (state.job_running).
void end_program(ProgramState& state, DialogWindow& window);

// What the main window does: start-up and every command of its buttons, controls and menu, for
// every front end (the window, the command line) and the tests alike.
class MainWindowHandler : public DialogHandler {
  public:
    explicit MainWindowHandler(ProgramState& state,
                               PortAtStart port = PortAtStart::FromSettingsFile)
        : state_(state), port_(port) {}
    void on_init(DialogWindow& window) override;
    void on_command(DialogWindow& window, int command) override;

    // Runs command as a click would, and returns its outcome; nothing when no table has a row
    // for it.
    std::optional<CommandOutcome> run(DialogWindow& window, int command);

  private:
    ProgramState& state_;
    PortAtStart port_;
};

}  // namespace vl
