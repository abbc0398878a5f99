#pragma once
// A dialog window built from a template (resources/templates.h) with Qt widgets. Controls sit
// on the template's grid of dialog units, scaled by the font's metrics so the window keeps its
// proportions at any font size and DPI. Every click and menu choice goes to the DialogHandler
// as the control's number; Enter sends the default button's number (command 1 when the
// dialog has none), Escape and the close box command 2.

#include <QDialog>
#include <map>
#include <vector>

#include "platform/dialog_window.h"
#include "resources/templates.h"

class QAction;
class QLabel;
class QMenuBar;
class QProgressBar;
class QWidget;

namespace vl::gui {

class QtDialogWindow : public QDialog, public DialogWindow {
    Q_OBJECT

  public:
    // An unknown dialog number gives an empty window (valid() false).
    QtDialogWindow(int dialog_id, DialogHandler* handler, QWidget* parent = nullptr);

    bool valid() const { return template_ != nullptr; }
    bool ended() const { return ended_; }
    // The widget of a numbered control, nullptr when absent (for tests and accessibility).
    QWidget* item_widget(int id) const;
    // The widget of every control, numbered or not, in template order.
    const std::vector<QWidget*>& control_widgets() const { return widgets_; }
    QAction* menu_action(int command) const;
    QMenuBar* menu_bar() const { return menu_bar_; }
    // The window's own line under a form with a StatusField, and its progress bar; nullptr in
    // a window without a StatusField.
    QLabel* status_detail_label() const { return status_detail_; }
    QProgressBar* progress_bar() const { return progress_bar_; }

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
    void set_status_detail(std::string_view text) override;
    void set_progress(std::optional<int> percent) override;
    void repaint() override;
    void end_dialog(int result) override;

    // QDialog: the handler decides what Enter and Escape do.
    void accept() override;
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Item {
        const ControlTemplate* control = nullptr;
        std::size_t index = 0;
        QWidget* widget = nullptr;
    };

    void build_controls(QWidget* client);
    QWidget* make_widget(const ControlTemplate& control, std::size_t index, QWidget* client);
    QWidget* make_edit(const ControlTemplate& control, std::size_t index, QWidget* client);
    QWidget* make_check(const ControlTemplate& control, std::size_t index, QWidget* client);
    QWidget* make_radio(const ControlTemplate& control, std::size_t index, QWidget* client);
    QWidget* make_list(const ControlTemplate& control, std::size_t index, QWidget* client);
    QWidget* make_button(const ControlTemplate& control, std::size_t index, QWidget* client);
    QWidget* make_label(const ControlTemplate& control, std::size_t index, QWidget* client);
    QWidget* make_group_box(const ControlTemplate& control, std::size_t index, QWidget* client);
    QWidget* make_plot(const ControlTemplate& control, std::size_t index, QWidget* client);
    void name_controls();
    void fit_texts();
    int free_right_edge(std::size_t index) const;
    void build_menu(const MenuTemplate& menu);
    QWidget* make_status_strip();
    void on_radio_clicked(std::size_t index, bool automatic, bool now_checked);
    void send_command(int command);
    QRect to_pixels(const DialogRect& rect) const;
    const Item* find_item(int id) const;

    int dialog_id_;
    const DialogTemplate* template_;
    DialogHandler* handler_;
    std::map<int, Item> items_;
    std::vector<QWidget*> widgets_;
    std::map<int, QAction*> menu_actions_;
    QMenuBar* menu_bar_ = nullptr;
    QLabel* status_detail_ = nullptr;
    QProgressBar* progress_bar_ = nullptr;
    double unit_x_ = 1.5;  // pixels per horizontal dialog unit
    double unit_y_ = 1.6;  // pixels per vertical dialog unit
    bool ended_ = false;
    // Commands of this window that are running (a command may dispatch events), and a close
    // box pressed meanwhile, sent as command 2 when they have ended.
    int commands_running_ = 0;
    bool close_pending_ = false;
};

}  // namespace vl::gui
