#pragma once
// The Help menu's commands: the user guide, the about box and the product's service page on
// the web.

#include <string>
#include <string_view>

#include "core/program_state.h"
#include "resources/texts.h"

namespace vl {

// Where users find help, updates and the product's documentation.
inline constexpr std::string_view kServicePageUrl = "https://www.varlo-tork4.de/service/";

inline constexpr Text kAboutCaption{TextId::AppAboutCaption};

// The about box's text: three credit lines, an empty line, then "Version: " and the program's
// version as "%4x".
std::string about_text();

// The about box (no owner, OK).
void show_about(ProgramState& state);
// Hands the service page to the desktop's browser; a failure is not reported.
void open_service_page(ProgramState& state);

// Whether the user guide (state.help_file) is there to open.
bool help_file_present(const ProgramState& state);
// "Hilfe-Datei": the user guide in the desktop's browser; a failure is not reported.
void open_help_file(ProgramState& state);

}  // namespace vl
