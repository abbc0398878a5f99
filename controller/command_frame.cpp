#include "controller/command_frame.h"

#include "controller/controller_identity.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/status_field.h"
#include "resources/ids.h"

namespace vl {
namespace {

bool needs_met(ProgramState& state, CommandNeeds needs) {
    if (needs.port_chosen && !state.port.serial_chosen) {
        show_box(state, nullptr, kNoPortChosen, kCaptionNoPortChosen);
        return false;
    }
    return !needs.values_read || require_values_read(state);
}

}  // namespace

bool adapter_present(ProgramState& state, DialogWindow& main_window) {
    if (detect_adapter(state) == 0) {
        return true;
    }
    show_last_error_box(state, &main_window, kCaptionError);
    finish_status(state, kBlank);
    return false;
}

bool begin_controller_command(ProgramState& state, DialogWindow& main_window, CommandNeeds needs) {
    state.current_window = &main_window;
    if (!needs_met(state, needs)) {
        return false;
    }
    show_status_busy(state, kStatusConnecting);
    if (needs.adapter_checked && !adapter_present(state, main_window)) {
        return false;
    }
    return connect_for_command(state, main_window);
}

bool connect_for_command(ProgramState& state, DialogWindow& main_window) {
    const ConnectResult result = connect_controller(state);
    if (result == ConnectResult::Connected) {
        return true;
    }
    report_connect_failure(state, main_window, result);
    finish_status(state, kBlank);
    return false;
}

void report_connect_failure(ProgramState& state, DialogWindow& main_window, ConnectResult result) {
    switch (result) {
        case ConnectResult::Connected:
            break;
        case ConnectResult::PortUnusable:
            // The port could not be reopened (an adapter unplugged since the last command):
            // told as any failed command of the main window, so that no failure goes unseen.
            show_last_error(state, main_window);
            break;
        case ConnectResult::AdapterMissing:
            show_last_error_box(state, nullptr, kCaptionError);
            break;
        case ConnectResult::WrongDevice:
            show_box(state, nullptr, kWrongDevice, kCaptionErrorLoud);
            break;
        case ConnectResult::NoAnswer:
            show_box(state, nullptr, kNoConnection, kCaptionErrorLoud);
            break;
    }
}

bool replies_arrived(ProgramState& state) {
    if (!state.reply_missing) {
        return true;
    }
    show_box(state, nullptr, kNoConnection, kCaptionErrorLoud);
    state.link_mode = LinkMode::NoLink;
    state.identity.version_word = kVersionInvalid;
    finish_status(state, kBlank);
    return false;
}

bool require_values_read(ProgramState& state) {
    if (values_read(state.identity.version_word)) {
        return true;
    }
    show_box(state, nullptr, kValuesNotRead, kCaptionValuesNotRead);
    return false;
}

void show_status_busy(ProgramState& state, std::string_view text) {
    set_status_enabled(state, true);
    set_status_text(state, text);
    repaint_current_window(state);
}

void finish_status(ProgramState& state, std::string_view text) {
    set_status_text(state, text);
    set_status_enabled(state, false);
    repaint_current_window(state);
}

void show_last_error(ProgramState& state, DialogWindow& main_window) {
    main_window.set_enabled(ids::kStatusField, true);
    main_window.repaint();
    main_window.set_item_text(ids::kStatusField, kBlank);
    show_status_line(state, kBlank);
    show_last_error_box(state, &main_window, kCaptionError);
    main_window.set_enabled(ids::kStatusField, false);
    main_window.repaint();
}

}  // namespace vl
