#include "cli/cli_session.h"

#include "cli/exit_status.h"
#include "line/serial_port.h"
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
    // Every command the CLI sends has a row in the table.
    static_cast<void>(handler_.run(form, command));
    return status_since_command();
}

int CliSession::status_since_command() const {
    return exit_status_of(state.outcome);
}

}  // namespace vl::cli
