#include "app/shell.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "app/help_menu.h"
#include "app/port_choice.h"
#include "app/settings_file.h"
#include "line/serial_port.h"
#include "params/lock_functions.h"
#include "params/main_form.h"
#include "params/read_parameters.h"
#include "params/write_parameters.h"
#include "resources/ids.h"

namespace vl {
namespace {

// Room for the longest path the platform hands out.
constexpr std::size_t kDirectoryBufferSize = 4096;

void record_start_directory(ProgramState& state) {
    std::vector<char> buffer(kDirectoryBufferSize);
    if (getcwd(buffer.data(), buffer.size()) == nullptr) {
        std::fputs("_getcwd error\n", stderr);
        return;
    }
    state.start_directory = buffer.data();
}

bool is_port_command(int command) {
    return command >= ids::kMenuCom1 && command <= ids::kMenuCom8;
}

}  // namespace

int start_program(ProgramState& state) {
    MainWindowHandler handler(state);
    state.desktop.run_dialog(ids::kMainDialog, nullptr, handler);
    // The window is gone; nothing may reach it any more.
    state.main_window = nullptr;
    state.current_window = nullptr;
    return 0;
}

void init_main_window(ProgramState& state, DialogWindow& window) {
    state.main_window = &window;
    state.current_window = &window;
    window.set_enabled(ids::kStatusField, false);
    record_start_directory(state);
    load_port_setting(state);
    select_port_from_label(state, window);
    fill_main_form_lists(window);
}

void end_program(ProgramState& state, DialogWindow& window) {
    save_port_setting(state);
    close_adapter_port(state);
    window.end_dialog(ids::kCancel);
}

void MainWindowHandler::on_init(DialogWindow& window) {
    init_main_window(state_, window);
}

void MainWindowHandler::on_command(DialogWindow& window, int command) {
    if (is_port_command(command)) {
        select_serial_port(state_, window, command - ids::kMenuCom1 + 1);
    } else if (command == ids::kCancel) {
        end_program(state_, window);
    } else if (command == ids::kOk) {
        // Ends at once: the port text is not stored and the port stays as it is.
        window.end_dialog(ids::kOk);
    } else if (command == ids::kMenuAbout) {
        show_about(state_);
    } else if (command == ids::kMenuServicePage) {
        open_service_page(state_);
    } else if (command == ids::kReadButton) {
        read_parameters(state_, window);
    } else if (command == ids::kWriteButton) {
        write_parameters(state_, window);
    } else if (command == ids::kMenuLockFunctions) {
        open_lock_functions(state_, window);
    } else {
        handle_main_form_command(state_, window, command);
    }
    // A sub-dialog that recorded itself as the current window has ended with this command;
    // status output must not reach it any more.
    if (state_.current_window != &window) {
        state_.current_window = nullptr;
    }
}

}  // namespace vl
