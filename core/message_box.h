#pragma once
// The one way the program shows an OK box, and the blank text that clears a field: every
// subsystem tells the user through these, so boxes and cleared fields look alike everywhere.

#include <string>
#include <string_view>

#include "core/program_state.h"

namespace vl {

// A field cleared by the program holds one blank, never an empty text.
inline constexpr std::string_view kBlank = " ";

// An OK box; owner nullptr gives a box of its own.
inline void show_box(ProgramState& state, DialogWindow* owner, std::string_view text,
                     std::string_view caption) {
    state.desktop.message_box(owner, std::string(text), std::string(caption), MessageButtons::Ok);
}

// An OK box with a detail part under its text; without a detail, the plain box.
inline void show_box(ProgramState& state, DialogWindow* owner, std::string_view text,
                     std::string_view caption, std::string_view detail) {
    if (detail.empty()) {
        show_box(state, owner, text, caption);
        return;
    }
    state.desktop.detailed_message_box(owner, std::string(text), std::string(caption),
                                       std::string(detail));
}

// Records kind as the failure of the running command, unless an earlier failure is recorded:
// the outcome keeps the reason its first failure box told. port_error goes with PortUnusable.
inline void record_failure(ProgramState& state, Failure kind) {
    if (state.outcome.failure != Failure::None) {
        return;
    }
    state.outcome.failure = kind;
    if (kind == Failure::PortUnusable) {
        state.outcome.port_error = state.serial.last_error();
    }
}

// An OK box that tells why the running command failed, kind recorded beside it.
inline void show_failure_box(ProgramState& state, Failure kind, DialogWindow* owner,
                             std::string_view text, std::string_view caption,
                             std::string_view detail = {}) {
    record_failure(state, kind);
    show_box(state, owner, text, caption, detail);
}

// The detail that explains last_error_text, "" when it has none.
inline std::string_view last_error_detail(const ProgramState& state) {
    const ErrorDetail& detail = state.last_error_detail;
    return detail.explains == state.last_error_text ? std::string_view(detail.text)
                                                    : std::string_view{};
}

// last_error_text in an OK box, with its detail when it has one.
inline void show_last_error_box(ProgramState& state, DialogWindow* owner,
                                std::string_view caption) {
    show_box(state, owner, state.last_error_text, caption, last_error_detail(state));
}

}  // namespace vl
