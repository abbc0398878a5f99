#pragma once
// Starting Qt where it may find no screen. Qt aborts the process when its platform cannot start
// (no server behind DISPLAY, a WAYLAND_DISPLAY that leads nowhere, a QT_QPA_PLATFORM it does not
// know); the program says in one line which setting failed and ends with exit code 1 instead.

#include <QApplication>
#include <memory>
#include <string>

namespace vl::gui {

// The line that says why there is no display, from the display settings of the environment:
// "vlsetup: no display to show the window on (...)" with the settings Qt tries, in its order.
std::string no_display_line();

// True when the environment names any display or Qt platform at all.
bool display_named();

// Constructs the application. Qt's messages are held back meanwhile and passed on once it
// stands; should Qt find its platform unusable, the process prints no_display_line() on stderr
// and ends with exit code 1 there and then (nothing of the program has started yet).
std::unique_ptr<QApplication> start_application(int& argc, char** argv);

}  // namespace vl::gui
