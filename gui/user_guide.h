#pragma once
// Where the user guide lies: share/vlsetup/ beside the program's bin/ directory, as the package
// installs it and as the build tree holds it; anleitung.html in German, guide.html in English.

#include <string>

#include "resources/texts.h"

namespace vl::gui {

// The guide in `language` in `directory`, whether or not it is there; an English run that finds
// only the German guide opens that one, which says more than a greyed menu item.
std::string user_guide_in(const std::string& directory, Language language);

// The guide in the language of this run; needs the QApplication.
std::string user_guide_path();

}  // namespace vl::gui
