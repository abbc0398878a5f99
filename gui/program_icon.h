#pragma once
// The program's icon (resources/vlsetup-icon.png, compiled into the program).

#include <QIcon>

namespace vl::gui {

QIcon program_icon();

}  // namespace vl::gui
