#pragma once
// A dialog window built by Windows from an in-memory template (dialog_template_bytes.h) and run
// modally with DialogBoxIndirectParamW. Controls are the system's own, so a screen reader knows
// their roles; every click and menu choice goes to the DialogHandler as the control's number;
// Enter sends the default button's number (command 1 when the dialog has none), Escape and the
// close box command 2.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/dialog_window.h"
#include "resources/templates.h"

namespace vl::win32gui {

// The width a control's one-line text needs in the control's font, with the box of a check box
// or radio button and the frame of a button; for a label its text alone.
int needed_text_width(HWND control, ControlKind kind);

class Win32DialogWindow : public DialogWindow {
  public:
    // An unknown dialog number gives a window that cannot run (valid() false).
    Win32DialogWindow(int dialog_id, DialogHandler* handler);
    Win32DialogWindow(const Win32DialogWindow&) = delete;
    Win32DialogWindow& operator=(const Win32DialogWindow&) = delete;

    bool valid() const { return template_ != nullptr; }
    // Builds the window over owner (nullptr: none) and runs it until it ends; the result given
    // to end_dialog, or -1 when the window could not be made.
    int run(HWND owner);

    HWND handle() const { return window_; }
    HWND item_handle(int id) const;
    // The window that a DialogWindow of this kind stands for, nullptr for any other kind.
    static HWND handle_of(DialogWindow* window);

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
    void repaint() override;
    void end_dialog(int result) override;

  private:
    static INT_PTR CALLBACK dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    INT_PTR handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void on_init_dialog(HWND window);
    void put_menu_on();
    void fit_texts();
    void shrink_font_to_fit(HWND child, ControlKind kind, int width);
    void free_smaller_fonts();
    int free_right_edge(const std::vector<HWND>& children, std::size_t index) const;
    void on_command(WPARAM wparam, LPARAM lparam);
    void on_list_typed(int id);
    void send_command(int command);
    const ControlTemplate* control(int id) const;
    bool is_kind(int id, bool (*test)(ControlKind)) const;

    int dialog_id_;
    const DialogTemplate* template_;
    DialogHandler* handler_;
    HWND window_ = nullptr;
    HMENU menu_ = nullptr;
    // Fonts made for texts that did not fit in the window's, deleted with the window.
    std::vector<HFONT> smaller_fonts_;
    bool ended_ = false;
    // Commands of this window that are running (a command may dispatch events), and a close
    // box pressed meanwhile, sent as command 2 when they have ended.
    int commands_running_ = 0;
    bool close_pending_ = false;
    // Set while the program itself changes a list's text, which is no typing of the user's.
    bool setting_list_text_ = false;
};

}  // namespace vl::win32gui
