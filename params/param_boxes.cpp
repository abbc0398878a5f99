#include "params/param_boxes.h"

#include <string>

#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/status_field.h"
#include "link/link_session.h"
#include "params/controller_identity.h"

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

void show_last_error_in(ProgramState& state, DialogWindow& main_window) {
    set_status_enabled(state, true);
    repaint_current_window(state);
    show_status_line(state, kBlank);
    show_box(state, &main_window, state.last_error_text, kCaptionMainWindowError);
    set_status_enabled(state, false);
    repaint_current_window(state);
}

bool reach_controller(ProgramState& state, DialogWindow& main_window) {
    if (detect_adapter(state) != 0) {
        show_box(state, &main_window, state.last_error_text, kCaptionMainWindowError);
        finish_status(state, kBlank);
        return false;
    }
    if (connect_controller(state) != 0) {
        finish_status(state, kBlank);
        return false;
    }
    return true;
}

}  // namespace vl
