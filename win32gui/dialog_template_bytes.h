#pragma once
// The dialog and menu templates of resources/ as the in-memory templates Windows builds its
// windows from: an extended dialog template (DLGTEMPLATEEX and its items, for
// DialogBoxIndirectParamW) and a menu template (for LoadMenuIndirectW). Plain bytes, built the
// same on every system, so that their layout is checked by the ordinary tests too.

#include <cstdint>
#include <string_view>
#include <vector>

#include "resources/templates.h"

namespace vl::win32gui {

// The font of every dialog, in points; Windows maps it to its TrueType successor.
inline constexpr std::u16string_view kDialogFontName = u"MS Sans Serif";
inline constexpr int kDialogFontPoints = 8;

// The window class of the plot control, registered by the window before a dialog is built.
inline constexpr std::u16string_view kPlotClassName = u"VarloPlot";

// A combo box's height in a template includes its dropped-down list: the closed height of the
// template's list and room below it for the longest list of the form (six entries).
inline constexpr int kListDropHeight = 64;

// What a control is made of: its window class (a predefined class by its atom, or a class by
// name when the atom is 0), its style and its extended style.
struct ControlStyle {
    std::uint16_t class_atom = 0;
    std::u16string_view class_name;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
};

ControlStyle control_style(const DialogTemplate& dialog, const ControlTemplate& control);
// The frame: a modal dialog with caption, system menu and the template's font, centred; the
// window with a menu is the program's main window and can be minimised.
std::uint32_t dialog_style(const DialogTemplate& dialog);
// The place a control takes in its template, in dialog units (a list's includes its drop-down).
DialogRect template_place(const ControlTemplate& control);

// The dialog template with every control of the template, in the template's order (which is the
// tab order), without a menu: the window puts the menu on and keeps its client size.
std::vector<std::uint8_t> build_dialog_template(const DialogTemplate& dialog);
// The menu bar with its popups and plain items; greyed items start greyed, none checked.
std::vector<std::uint8_t> build_menu_template(const MenuTemplate& menu);

}  // namespace vl::win32gui
