#include "cli/cli_session.h"

#include <algorithm>
#include <vector>

#include "app/main_window_commands.h"
#include "cli/exit_status.h"
#include "line/serial_port.h"
#include "params/main_form.h"
#include "resources/ids.h"

namespace vl::cli {

CliSession::CliSession(SerialDevice& serial, TickClock& clock, std::ostream& err,
                       const std::string& start_directory, const std::string& sets_directory)
    // The handler is made after the form, but only the form's start-up below calls it.
    : desktop(err),
      state(serial, clock, desktop, start_directory),
      form(ids::kMainDialog, &handler_) {
    state.sets_directory = sets_directory;
    form.init();
}

CliSession::~CliSession() {
    close_adapter_port(state);
}

void CliSession::choose_port(const std::string& port) {
    state.port.serial_chosen = true;
    state.port.label = port;
    state.port.device_name = port;
}

int CliSession::run_window_command(int command) {
    begin_command();
    // Every command the CLI sends has a row in the table.
    static_cast<void>(run_main_window_command(state, form, command));
    return status_since_command();
}

int CliSession::status_since_command() const {
    // Questions and a command's result are no failures.
    const auto& boxes = desktop.messages();
    std::vector<headless::RecordedMessage> failures;
    for (auto box = boxes.begin() + static_cast<std::ptrdiff_t>(boxes_before_); box != boxes.end();
         ++box) {
        const bool result =
            !desktop.data_caption().empty() && box->caption == desktop.data_caption();
        const bool note = std::find(notes_.begin(), notes_.end(), box->text) != notes_.end();
        if (box->buttons == MessageButtons::Ok && !result && !note) {
            failures.push_back(*box);
        }
    }
    return status_of_boxes(failures, state.serial.last_error());
}

// The main window's start-up without the settings file: the port comes from the command line.
void CliSession::StatusForm::repaint() {
    HeadlessForm::repaint();
    const std::string text = item_text(ids::kStatusField);
    if (text != shown_) {
        shown_ = text;
        if (on_status) {
            on_status(text);
        }
    }
}

void CliSession::MainForm::on_init(DialogWindow& window) {
    state_.main_window = &window;
    state_.current_window = &window;
    window.set_enabled(ids::kStatusField, false);
    fill_main_form_lists(window);
}

void CliSession::MainForm::on_command(DialogWindow& window, int command) {
    static_cast<void>(run_main_window_command(state_, window, command));
}

}  // namespace vl::cli
