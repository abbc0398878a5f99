#pragma once
// The program's start and end and the main window (dialog 1227): its start-up and the
// dispatch of its buttons and menu commands.

#include "core/program_state.h"

namespace vl {

// The current directory, once at start, as the start directory of the run; on failure
// "_getcwd error" goes to the error output and the result is empty.
std::string find_start_directory();

// Runs the main window modally until it ends; returns the program's exit code, 0.
int start_program(ProgramState& state);

// The main window's start-up: StatusField off, the port text loaded from the settings file and its
// port chosen, the form's lists filled.
void init_main_window(ProgramState& state, DialogWindow& window);

// "Ende" (command 2, also Escape and the close box): stores the port text, closes the port and
// ends the main window. Does nothing while a job runs (state.job_running).
void end_program(ProgramState& state, DialogWindow& window);

// What the main window does: start-up and every command of its buttons, controls and menu.
class MainWindowHandler : public DialogHandler {
  public:
    explicit MainWindowHandler(ProgramState& state) : state_(state) {}
    void on_init(DialogWindow& window) override;
    void on_command(DialogWindow& window, int command) override;

  private:
    ProgramState& state_;
};

}  // namespace vl
