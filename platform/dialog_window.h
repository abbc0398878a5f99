#pragma once
// A dialog as the command handlers see it: items addressed by their resource numbers, the
// menu of the window, repaint and end. Handlers never see a widget; the Qt windows (gui/) and
// the in-memory form (headless/) implement this from the same templates (resources/).

#include <optional>
#include <string>
#include <string_view>

#include "platform/plot.h"

namespace vl {

class DialogWindow {
  public:
    virtual ~DialogWindow() = default;

    // The resource number of the template this window was built from (1227 for the main window).
    virtual int dialog_id() const = 0;
    virtual bool has_item(int id) const = 0;

    // Items of an unknown number are ignored by the setters and read as empty / false.
    virtual std::string item_text(int id) const = 0;
    virtual void set_item_text(int id, std::string_view text) = 0;
    virtual bool is_checked(int id) const = 0;
    virtual void set_checked(int id, bool checked) = 0;
    virtual bool is_enabled(int id) const = 0;
    virtual void set_enabled(int id, bool enabled) = 0;

    // Lists (combo boxes): entries in order, selection by position, -1 for none.
    virtual void add_list_entry(int id, std::string_view entry) = 0;
    virtual int list_entry_count(int id) const = 0;
    virtual int list_selection(int id) const = 0;
    virtual void set_list_selection(int id, int index) = 0;

    // The window's menu, by command number.
    virtual bool is_menu_checked(int command) const = 0;
    virtual void set_menu_checked(int command, bool checked) = 0;
    virtual bool is_menu_greyed(int command) const = 0;
    virtual void set_menu_greyed(int command, bool greyed) = 0;

    // Plots: what one shows, replacing what it showed before. A window without a way to draw
    // one (no plot control of that number) ignores it.
    virtual void set_plot(int id, const PlotData& plot) {
        static_cast<void>(id);
        static_cast<void>(plot);
    }

    // Puts the keyboard focus into a control and selects its text (an edit, a list's edit
    // part), so that the user can type the corrected value at once. A window that takes no
    // keyboard ignores it.
    virtual void focus_item(int id) { static_cast<void>(id); }
    // The window's own line under its StatusField, beside the template's controls: what the
    // form shows and where it goes (the chosen port, a loaded set not yet written, values that
    // must be read again). A window without one ignores it.
    virtual void set_status_detail(std::string_view text) { static_cast<void>(text); }
    // The window's own progress bar beside its StatusField: percent (0 to 100) shows it at
    // that value, nothing hides it. A window without one ignores it.
    virtual void set_progress(std::optional<int> percent) { static_cast<void>(percent); }

    // Paints the window's current state at once, also while a command blocks the window.
    virtual void repaint() = 0;
    // Ends the modal run of this dialog; Desktop::run_dialog returns the result.
    virtual void end_dialog(int result) = 0;
};

// What a dialog does: its start-up and its commands (buttons, check boxes, radio buttons and
// menu items, by resource number; 1 and 2 for Enter and Escape / the close box).
class DialogHandler {
  public:
    virtual ~DialogHandler() = default;
    virtual void on_init(DialogWindow& window) = 0;
    virtual void on_command(DialogWindow& window, int command) = 0;
};

}  // namespace vl
