#pragma once
// What vlsetup.exe is asked to do by its command line: open its window, on the serial ports or
// on the simulated controller (--simulate), in the language of the user's choice (--lang de|en,
// VLSETUP_LANG, the settings file, else German); or answer in a box instead (--help, a wrong
// option, an unknown language), since a program without a console has nowhere else to answer.
// Plain code, so that it is tested on every system.

#include <optional>
#include <string>
#include <vector>

#include "resources/texts.h"

namespace vl::win32gui {

// The box the program answers in instead of opening its window, and the code it ends with.
struct StartAnswer {
    std::string text;
    bool error = false;
    int exit_code = 0;
};

struct WindowStart {
    bool simulate = false;
    Language language = Language::German;
    std::optional<StartAnswer> answer;
    // What the language choice passed over on the way (an unknown VLSETUP_LANG, a settings file
    // it could not use), one line each.
    std::vector<std::string> notes;
};

// The exit code of a wrong command line, as of the other front ends.
inline constexpr int kUsageExitCode = 2;

// arguments: those after the program's name, as UTF-8. The language choice is read only when
// the window is to open.
WindowStart read_window_start(const std::vector<std::string>& arguments);

}  // namespace vl::win32gui
