// The flags of window_styles.h are the system's own: each one checked against <windows.h>.

#include <windows.h>

#include "win32gui/window_styles.h"

namespace vl::win32gui::style {

// Compares the constants with the system's macros while compiling, so a differing value stops the
// build and nothing is left to run.
static_assert(kPopup == WS_POPUP && kChild == WS_CHILD && kVisible == WS_VISIBLE);
static_assert(kDisabled == WS_DISABLED && kCaption == WS_CAPTION && kBorder == WS_BORDER);
static_assert(kVerticalScroll == WS_VSCROLL && kSystemMenu == WS_SYSMENU);
static_assert(kGroup == WS_GROUP && kMinimizeBox == WS_MINIMIZEBOX && kTabStop == WS_TABSTOP);
// kSetFont announces the font fields that build_dialog_template writes after the caption; the two
// belong together.
static_assert(kSetFont == DS_SETFONT && kModalFrame == DS_MODALFRAME && kCenter == DS_CENTER);
static_assert(kEditAutoScroll == ES_AUTOHSCROLL && kEditReadOnly == ES_READONLY);
static_assert(kEditNumber == ES_NUMBER);
// Button types are numbers within the mask, not separate bits, so control_style clears the mask
// before setting another type.
static_assert(kButtonTypeMask == BS_TYPEMASK && kPushButton == BS_PUSHBUTTON);
static_assert(kDefaultPushButton == BS_DEFPUSHBUTTON && kAutoCheckBox == BS_AUTOCHECKBOX);
static_assert(kRadioButton == BS_RADIOBUTTON && kGroupBox == BS_GROUPBOX);
static_assert(kAutoRadioButton == BS_AUTORADIOBUTTON);
static_assert(kStaticLeft == SS_LEFT && kStaticNoPrefix == SS_NOPREFIX);
static_assert(kComboDropDown == CBS_DROPDOWN && kComboAutoScroll == CBS_AUTOHSCROLL);
// Checked against the three types combined: 1 | 2 | 3 gives 3.
static_assert(kComboTypeMask == (CBS_SIMPLE | CBS_DROPDOWN | CBS_DROPDOWNLIST));
static_assert(kMenuGrayed == MF_GRAYED && kMenuChecked == MF_CHECKED);
static_assert(kMenuPopup == MF_POPUP && kMenuEnd == MF_END);
static_assert(kFontWeightNormal == FW_NORMAL && kDefaultCharset == DEFAULT_CHARSET);

}  // namespace vl::win32gui::style
