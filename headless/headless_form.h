#pragma once
// An in-memory dialog built from a template (resources/templates.h), behaving as a real dialog
// does: items by number, unknown numbers ignored, check boxes and auto radios that check
// themselves, program-checked radios that only send their command, disabled controls that
// ignore the user. Tests drive it with the user actions below.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_window.h"
#include "resources/templates.h"

namespace vl::headless {

class HeadlessForm : public DialogWindow {
  public:
    // An unknown dialog number gives an empty form (valid() false) with no items and no menu.
    explicit HeadlessForm(int dialog_id, DialogHandler* handler = nullptr);

    bool valid() const { return template_ != nullptr; }
    const DialogTemplate* dialog_template() const { return template_; }
    // The caption a window shows, in the language of this run.
    std::string_view caption() const;

    // Runs the handler's start-up, as the window does when it is created.
    void init();

    // User actions. Each does nothing once the dialog has ended, or on an unknown, disabled or
    // hidden control.
    // Check boxes toggle, auto radios check themselves and uncheck their group, program-checked
    // radios stay as they are; then buttons, boxes and radios send their number as a command.
    void click(int id);
    // Replaces the text of an edit (digits only for a number edit; not a read-only edit) or of
    // a list's edit part; typing into a list clears its selection.
    void type_text(int id, std::string_view text);
    // Picks a list entry as the user does in the drop-down; an index outside the list is ignored.
    void select_entry(int id, int index);
    // A menu command; greyed or unknown items do nothing.
    void choose_menu(int command);
    // The Enter key sends the default button's number, as the Qt window does (command 1 when the
    // dialog has none), and nothing while that button is disabled; Escape and the close box send
    // command 2.
    void press_enter();
    void press_escape();
    // The dialog's OK command (1), however it arrives.
    void accept();

    bool ended() const { return ended_; }
    int end_result() const { return end_result_; }
    int repaint_count() const { return repaint_count_; }
    bool is_visible(int id) const;
    std::vector<std::string> list_entries(int id) const;
    // What a plot control shows, and how often it was set; nullptr and 0 for any other control.
    const PlotData* plot(int id) const;
    int plot_update_count(int id) const;

    // The control focus_item put the focus into last (0 for none), the status detail line and
    // the progress bar as the window shows them.
    int focused_item() const { return focused_item_; }
    const std::string& status_detail() const { return status_detail_; }
    std::optional<int> progress() const { return progress_; }
    // Every value the progress bar showed, in order, each change once.
    const std::vector<int>& progress_shown() const { return progress_shown_; }

    // DialogWindow
    int dialog_id() const override { return dialog_id_; }
    bool has_item(int id) const override;
    std::string item_text(int id) const override;
    void set_item_text(int id, std::string_view text) override;
    bool is_checked(int id) const override;
    void set_checked(int id, bool checked) override;
    bool is_enabled(int id) const override;
    void set_enabled(int id, bool enabled) override;
    void add_list_entry(int id, std::string_view entry) override;
    int list_entry_count(int id) const override;
    int list_selection(int id) const override;
    void set_list_selection(int id, int index) override;
    bool is_menu_checked(int command) const override;
    void set_menu_checked(int command, bool checked) override;
    bool is_menu_greyed(int command) const override;
    void set_menu_greyed(int command, bool greyed) override;
    void set_plot(int id, const PlotData& plot) override;
    void focus_item(int id) override;
    void set_status_detail(std::string_view text) override { status_detail_ = text; }
    void set_progress(std::optional<int> percent) override;
    void repaint() override { ++repaint_count_; }
    void end_dialog(int result) override;

  private:
    struct Item {
        std::size_t index = 0;  // position in the template
        ControlKind kind = ControlKind::Label;
        std::string text;
        bool checked = false;
        bool enabled = true;
        bool visible = true;
        std::vector<std::string> entries;
        int selection = -1;
        PlotData plot;
        int plot_updates = 0;
    };
    struct MenuState {
        bool checked = false;
        bool greyed = false;
    };

    Item* find_item(int id);
    const Item* find_item(int id) const;
    Item* find_usable_item(int id);
    void send_command(int command);
    void check_in_group(const Item& item);

    int dialog_id_;
    const DialogTemplate* template_;
    DialogHandler* handler_;
    std::map<int, Item> items_;
    std::map<int, MenuState> menu_;
    bool ended_ = false;
    int end_result_ = 0;
    int repaint_count_ = 0;
    int focused_item_ = 0;
    std::string status_detail_;
    std::optional<int> progress_;
    std::vector<int> progress_shown_;
};

}  // namespace vl::headless
