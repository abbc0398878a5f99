#pragma once
// One run of the program's own commands without a window: the program state on the chosen port,
// the headless main form whose commands run through the main window's table, and the desktop
// that turns each box into a line on the error output.

#include <functional>
#include <string>
#include <vector>

#include "cli/cli_desktop.h"
#include "cli/quieting_port.h"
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

    // Runs a command of the main window through its table; the exit status of the boxes it
    // showed (0 for none).
    int run_window_command(int command);
    // The exit status of the boxes shown since the last command began.
    int status_since_command() const;
    // A box with this text tells the user something but is no failure of the command.
    void count_as_note(std::string text) { notes_.push_back(std::move(text)); }
    // Marks the start of a command run directly rather than through the table.
    void begin_command() { boxes_before_ = desktop.messages().size(); }

    // The main form, telling each StatusField text the window would paint (the update's
    // percentage) to whoever shows progress.
    class StatusForm : public headless::HeadlessForm {
      public:
        using HeadlessForm::HeadlessForm;
        void repaint() override;
        std::function<void(const std::string&)> on_status;

      private:
        std::string shown_;
    };

    CliDesktop desktop;
    ProgramState state;
    StatusForm form;
    QuietingPort* pulse_gate = nullptr;  // the port's gate, when the session runs behind one

  private:
    class MainForm : public DialogHandler {
      public:
        explicit MainForm(ProgramState& state) : state_(state) {}
        void on_init(DialogWindow& window) override;
        void on_command(DialogWindow& window, int command) override;

      private:
        ProgramState& state_;
    };

    MainForm handler_{state};
    std::size_t boxes_before_ = 0;
    std::vector<std::string> notes_;
};

}  // namespace vl::cli
