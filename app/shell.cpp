#include "app/shell.h"

#include <cstdio>

#include "app/help_menu.h"
#include "app/main_window_commands.h"
#include "app/port_choice.h"
#include "app/status_detail.h"
#include "controller/settings_file.h"
#include "line/serial_port.h"
#include "params/main_form.h"
#include "platform/user_environment.h"
#include "resources/ids.h"
#include "resources/texts.h"

namespace vl {

std::string find_start_directory() {
    std::string directory = current_directory();
    if (directory.empty()) {
        std::fputs(text(TextId::AppNoStartDirectory).data(), stderr);
    }
    return directory;
}

int start_program(ProgramState& state) {
    MainWindowHandler handler(state);
    state.desktop.run_dialog(ids::kMainDialog, nullptr, handler);
    // The window is gone; nothing may reach it any more.
    state.main_window = nullptr;
    state.current_window = nullptr;
    return 0;
}

void init_main_window(ProgramState& state, DialogWindow& window, PortAtStart port) {
    state.main_window = &window;
    state.current_window = &window;
    window.set_enabled(ids::kStatusField, false);
    if (port == PortAtStart::FromSettingsFile) {
        // A settings file that cannot be opened leaves the default port text; start-up goes on.
        static_cast<void>(load_port_setting(state));
        select_port_from_label(state, window);
    }
    fill_main_form_lists(window);
    // The item starts greyed, as it stays where no guide is installed.
    if (help_file_present(state)) {
        window.set_menu_greyed(ids::kMenuHelpFile, false);
    }
    show_status_detail(state, window);
}

void end_program(ProgramState& state, DialogWindow& window) {
    if (state.job_running) {
        return;  // the program ends only once the update has ended
    }
    // The program ends whether or not the port text could be stored.
    static_cast<void>(save_port_setting(state));
    close_adapter_port(state);
    window.end_dialog(ids::kCancel);
}

void MainWindowHandler::on_init(DialogWindow& window) {
    init_main_window(state_, window, port_);
}

void MainWindowHandler::on_command(DialogWindow& window, int command) {
    // A command without a row (a label, a field) does nothing; the window shows the outcome.
    static_cast<void>(run(window, command));
}

std::optional<CommandOutcome> MainWindowHandler::run(DialogWindow& window, int command) {
    std::optional<CommandOutcome> outcome = run_main_window_command(state_, window, command);
    // A sub-dialog that recorded itself as the current window has ended with this command;
    // status output must not reach it any more.
    if (state_.current_window != &window) {
        state_.current_window = nullptr;
    }
    return outcome;
}

}  // namespace vl
