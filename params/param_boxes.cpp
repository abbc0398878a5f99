#include "params/param_boxes.h"

#include <string>

#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/status_field.h"
#include "link/link_session.h"
#include "params/controller_identity.h"
#include "resources/ids.h"

namespace vl {
namespace {

constexpr std::string_view kCaptionMainWindowError = "Error";
constexpr std::string_view kBlank = " ";

}  // namespace

void show_box(ProgramState& state, DialogWindow* owner, std::string_view text,
              std::string_view caption) {
    state.desktop.message_box(owner, std::string(text), std::string(caption), MessageButtons::Ok);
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
    show_box(state, &main_window, state.last_error_text, kCaptionMainWindowError);
    main_window.set_enabled(ids::kStatusField, false);
    main_window.repaint();
}

bool reach_controller(ProgramState& state, DialogWindow& main_window) {
    if (detect_adapter(state) != 0) {
        show_box(state, &main_window, state.last_error_text, kCaptionMainWindowError);
        finish_status(state, kBlank);
        return false;
    }
    return connect_or_report(state, main_window);
}

bool connect_or_report(ProgramState& state, DialogWindow& main_window) {
    const ConnectOutcome outcome = connect_controller_outcome(state);
    if (outcome == ConnectOutcome::FailedUnshown) {
        show_last_error(state, main_window);
    }
    if (outcome != ConnectOutcome::Connected) {
        finish_status(state, kBlank);
        return false;
    }
    return true;
}

}  // namespace vl
