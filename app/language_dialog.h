#pragma once
// "Sprache / Language" under Optionen: dialog 1280 offers German and English, starting at the
// language the settings file holds (else the one of this run). OK keeps the choice in the
// settings file; the windows change at the next start, which a box says in the language chosen.

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// Menu command 1265: opens dialog 1280 over the main window.
void open_language_choice(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
