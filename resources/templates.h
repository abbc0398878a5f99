#pragma once
// The dialog and menu templates as data: every control with its number, kind, texts, group box,
// placement and start state. The Qt windows (gui/) and the in-memory form (headless/) are both
// built from these tables, so the two always agree.

#include <cstddef>
#include <span>
#include <string_view>

namespace vl {

enum class ControlKind {
    Edit,           // single-line edit field with border
    NumberEdit,     // edit field that accepts digits only
    ReadOnlyEdit,   // edit field the user cannot change
    Check,          // check box that toggles itself
    Radio,          // radio button the program checks itself; a click only sends the command
    AutoRadio,      // radio button that checks itself and unchecks the others of its group
    List,           // drop-down combo box with an edit part, entries unsorted
    Button,         // push button
    DefaultButton,  // push button drawn as the dialog's default
    Label,          // static text
    GroupBox,       // frame with a title around related controls
    Plot,           // curves over time drawn by the window (platform/plot.h); the caption names it
};

// Numberless controls (labels and group boxes) carry an id of 0 or below; only positive ids are
// addressable through DialogWindow.
inline constexpr int kNoGroup = 0;
inline constexpr int kNoBuddy = 0;

// A rectangle in dialog units: x and width in quarters of the font's average character width,
// y and height in eighths of the font's height, so the layout scales with the font and the DPI.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ControlStart {
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    bool starts_group = false;  // begins a new radio group (auto radios group up to the next one)
};

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    // Caption of buttons, boxes, labels and group boxes; edits and lists start empty and are
    // named by their buddy label. A label of two lines holds a '\n'.
    std::string_view german;
    std::string_view english;
    int group = kNoGroup;  // id of the group box the control sits in
    DialogRect place;
    ControlStart start;
    int buddy = kNoBuddy;  // edits and lists: id of the label that names the field
};

struct MenuItemTemplate {
    int command = 0;
    std::string_view german;
    std::string_view english;
    bool greyed = false;     // start state
    bool checkable = false;  // shows a check mark when the program sets one
};

// One entry of the menu bar: a popup with its items, or a plain command on the bar itself, which
// then holds exactly that one item (same texts) so that every command is found the same way.
struct MenuEntryTemplate {
    std::string_view german;
    std::string_view english;
    bool plain = false;
    std::span<const MenuItemTemplate> items;
};

struct MenuTemplate {
    int id = 0;
    std::span<const MenuEntryTemplate> entries;
};

struct DialogTemplate {
    int id = 0;
    std::string_view caption;
    std::string_view english_caption;
    int menu_id = 0;  // 0: no menu
    int width = 0;    // client size in dialog units, without the menu bar
    int height = 0;
    std::span<const ControlTemplate> controls;  // in tab order
    // What Enter sends: 0 for the number of the first default button (1 when there is none),
    // or this command.
    int enter_command = 0;
};

// Dialog templates 1227, 1230, 1231, 1239, 1250, 1270 and 1280; nullptr for any other number.
const DialogTemplate* find_dialog_template(int dialog_id);
// The numbers of every dialog template, for checks that run over them all.
std::span<const int> dialog_template_ids();
// Menu template 156; nullptr for any other number.
const MenuTemplate* find_menu_template(int menu_id);

// The control with this number (positive or not) in the template, nullptr when absent.
const ControlTemplate* find_control(const DialogTemplate& dialog, int id);
// The menu item with this command, nullptr when absent (plain menu-bar entries included).
const MenuItemTemplate* find_menu_item(const MenuTemplate& menu, int command);

// What names a control: its own caption, or for edits and lists the caption of its buddy label.
std::string_view german_label(const DialogTemplate& dialog, const ControlTemplate& control);
std::string_view english_label(const DialogTemplate& dialog, const ControlTemplate& control);
// The same in the language of this run: what a window shows.
std::string_view shown_label(const DialogTemplate& dialog, const ControlTemplate& control);

// The texts a window shows, in the language of this run (resources/texts.h).
std::string_view shown_text(const ControlTemplate& control);
std::string_view shown_text(const MenuItemTemplate& item);
std::string_view shown_text(const MenuEntryTemplate& entry);
std::string_view shown_caption(const DialogTemplate& dialog);

// The command the Enter key sends while no push button has the focus: the number of the
// template's first default button (a window has one default), or 1 when it has none.
int enter_command(const DialogTemplate& dialog);

// True for the kinds that send their number as a command when clicked.
bool sends_command(ControlKind kind);
bool is_edit_kind(ControlKind kind);       // Edit, NumberEdit, ReadOnlyEdit
bool is_checkable_kind(ControlKind kind);  // Check, Radio, AutoRadio

// The auto radios that uncheck each other: the unbroken run of auto radios in template order
// around index `at`, cut where a control starts a new group. Empty when `at` is no auto radio.
std::span<const ControlTemplate> radio_group_at(const DialogTemplate& dialog, std::size_t at);

// Entries of the main form's lists, in list order (the position is what Read and Write convert),
// in German: as a parameter set file keeps them, whatever the language of the run.
std::span<const std::string_view> timing_list_entries();  // list 1140
std::span<const std::string_view> brake_list_entries();   // list 1146
// The same entries as the form shows them, in the language of this run (the timing entries are
// numbers and "auto" in both).
std::span<const std::string_view> shown_timing_list_entries();
std::span<const std::string_view> shown_brake_list_entries();

}  // namespace vl
