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

}  // namespace vl
