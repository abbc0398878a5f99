#pragma once
// Where the user guide lies: share/vlsetup/anleitung.html beside the program's bin/ directory,
// as the package installs it and as the build tree holds it.

#include <string>

namespace vl::gui {

// The guide's path, whether or not it is there; needs the QApplication.
std::string user_guide_path();

}  // namespace vl::gui
