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
        refuse(state, Failure::NoPortChosen, kNoPortChosen, kCaptionNoPortChosen);
        return false;
    }
    return !needs.values_read || require_values_read(state);
}

}  // namespace

bool adapter_present(ProgramState& state, DialogWindow& main_window) {
    if (detect_adapter(state) == 0) {
        return true;
    }
    record_failure(state, adapter_failure(state));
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
            show_last_error(state, main_window, Failure::PortUnusable);
            break;
        case ConnectResult::AdapterMissing:
            // The adapter check that found it missing may also have failed to reopen the port.
            record_failure(state, adapter_failure(state));
            show_last_error_box(state, nullptr, kCaptionError);
            break;
        case ConnectResult::WrongDevice:
            refuse(state, Failure::WrongDevice, kWrongDevice, kCaptionErrorLoud);
            break;
        case ConnectResult::NoAnswer:
            refuse(state, Failure::NoAnswer, kNoConnection, kCaptionErrorLoud);
            break;
    }
}

bool replies_arrived(ProgramState& state) {
    if (!state.reply_missing) {
        return true;
    }
    refuse(state, Failure::NoAnswer, kNoConnection, kCaptionErrorLoud);
    state.link_mode = LinkMode::NoLink;
    state.identity.version_word = kVersionInvalid;
    finish_status(state, kBlank);
    return false;
}

bool require_values_read(ProgramState& state) {
    if (values_read(state.identity.version_word)) {
        return true;
    }
    refuse(state, Failure::ValuesNotRead, kValuesNotRead, kCaptionValuesNotRead);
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

void show_last_error(ProgramState& state, DialogWindow& main_window, Failure kind) {
    record_failure(state, kind);
    main_window.set_enabled(ids::kStatusField, true);
    main_window.repaint();
    main_window.set_item_text(ids::kStatusField, kBlank);
    show_status_line(state, kBlank);
    show_last_error_box(state, &main_window, kCaptionError);
    main_window.set_enabled(ids::kStatusField, false);
    main_window.repaint();
}

Failure adapter_failure(const ProgramState& state) {
    // detect_adapter leaves the port open only when it opened and no adapter answered on it.
    return state.port.is_open ? Failure::AdapterMissing : Failure::PortUnusable;
}

void refuse(ProgramState& state, Failure kind, std::string_view text, std::string_view caption) {
    show_failure_box(state, kind, nullptr, text, caption);
}

void refuse_in(ProgramState& state, DialogWindow& window, Failure kind, std::string_view text,
               std::string_view caption) {
    show_failure_box(state, kind, &window, text, caption);
}

void refuse_and_clear_status(ProgramState& state, Failure kind, std::string_view text,
                             std::string_view caption) {
    refuse(state, kind, text, caption);
    finish_status(state, kBlank);
}

void fail_command(ProgramState& state, DialogWindow& main_window, Failure kind,
                  std::string_view text) {
    state.last_error_text = std::string(text);
    show_last_error(state, main_window, kind);
}

}  // namespace vl
