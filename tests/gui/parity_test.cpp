// The Qt window and the in-memory form come from the same templates and must behave alike: the
// same user actions leave the same states in both.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "gui/qt_dialog_window.h"
#include "headless/headless_form.h"
#include "resources/ids.h"
#include "tests/headless/recording_handler.h"

namespace vl::gui {
namespace {

using headless::testing::RecordingHandler;

// Three lists filled in step, so the same index means the same control in each. Enabled and
// visible states are not held, so comparing two snapshots says nothing about them.
struct Snapshot {
    std::vector<bool> checked;
    std::vector<std::string> texts;
    std::vector<int> selections;
    bool operator==(const Snapshot&) const = default;
};

// Reads through the common DialogWindow interface, so one function serves both windows. Every
// control with a positive id is asked all three questions whatever its kind, so the windows must
// also agree on the answers that mean little for a kind, such as the list selection of a button.
Snapshot snapshot(const DialogWindow& window, const DialogTemplate& dialog) {
    Snapshot s;
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id > 0) {
            s.checked.push_back(window.is_checked(control.id));
            s.texts.push_back(window.item_text(control.id));
            s.selections.push_back(window.list_selection(control.id));
        }
    }
    return s;
}

TEST(Parity, ClicksAndTypingLeaveTheSameStateInBothWindows) {
    const DialogTemplate& dialog = *find_dialog_template(ids::kMainDialog);
    RecordingHandler qt_handler;
    RecordingHandler form_handler;
    QtDialogWindow window(ids::kMainDialog, &qt_handler);
    headless::HeadlessForm form(ids::kMainDialog, &form_handler);
    window.show();
    // Both windows get the same entries in the same order and the same chosen radio button, so a
    // later difference comes from the user actions.
    for (DialogWindow* w : std::initializer_list<DialogWindow*>{&window, &form}) {
        for (std::string_view entry : brake_list_entries()) {
            w->add_list_entry(ids::kBrakeList, entry);
        }
        w->set_checked(ids::kSwitching78Radio, true);
    }
    // Every clickable control twice, in template order.
    for (int round = 0; round < 2; ++round) {
        for (const ControlTemplate& control : dialog.controls) {
            if (control.id <= 0 || !sends_command(control.kind) || control.id == ids::kCancel) {
                continue;
            }
            QWidget* widget = window.item_widget(control.id);
            // The click lands 6 pixels from the left edge, at half height: a check box or radio
            // button reacts on its mark and text, not on empty space to the right of them.
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
            form.click(control.id);
            // Compared after every click and fatal, so the id reported is that of the first
            // control whose click made the windows differ.
            ASSERT_EQ(snapshot(window, dialog), snapshot(form, dialog)) << control.id;
        }
    }
    auto* brake = qobject_cast<QComboBox*>(window.item_widget(ids::kBrakeList));
    brake->setCurrentIndex(2);  // as picked in the drop-down
    form.select_entry(ids::kBrakeList, 2);
    EXPECT_EQ(snapshot(window, dialog), snapshot(form, dialog));
    // Qt gets the single key, while the form is given the whole resulting text: entry 2 plus "x"
    // has to read "mittelx".
    QTest::keyClicks(brake->lineEdit(), "x");
    form.type_text(ids::kBrakeList, "mittelx");
    // A letter between digits: whatever a window does with the "b", both must end with the same
    // text.
    QTest::keyClicks(window.item_widget(ids::kStartupPowerField), "4b2");
    form.type_text(ids::kStartupPowerField, "4b2");
    QTest::keyClicks(window.item_widget(ids::kVersionField), "7");  // read-only
    form.type_text(ids::kVersionField, "7");
    EXPECT_EQ(snapshot(window, dialog), snapshot(form, dialog));
    // The recorded commands must match in order and number too, not only the states they leave.
    EXPECT_EQ(qt_handler.commands, form_handler.commands);
}

TEST(Parity, EnterSendsTheSameCommandInBothWindows) {
    struct Case {
        int dialog_id;
        int command;  // what the user gets: the default button, or OK without one
        bool is_button;
    };
    const Case cases[] = {
        {ids::kMainDialog, ids::kCancel, true},
        {ids::kLockDialog, ids::kOk, false},  // Enter closes the lock dialog like Ende
        {ids::kGovernorDialog, ids::kGovernorRead, true},
        {ids::kSpeedDialog, ids::kOk, true},
    };
    // Fresh windows and handlers for each case, so the recorded lists start empty.
    for (const Case& c : cases) {
        RecordingHandler qt_handler;
        RecordingHandler form_handler;
        QtDialogWindow window(c.dialog_id, &qt_handler);
        headless::HeadlessForm form(c.dialog_id, &form_handler);
        window.show();
        QTest::keyClick(&window, Qt::Key_Return);
        form.press_enter();
        std::vector<int> expected{c.command};
        // Where no button stands behind the command, there is nothing to disable, and Enter is
        // pressed only once.
        if (c.is_button) {
            // A disabled default button ignores Enter, as it ignores a click.
            window.set_enabled(c.command, false);
            form.set_enabled(c.command, false);
            QTest::keyClick(&window, Qt::Key_Return);
            form.press_enter();
        }
        // One comparison covers both presses: a lost first Enter leaves the list empty, and a
        // second one that is not ignored makes it two long.
        EXPECT_EQ(qt_handler.commands, expected) << c.dialog_id;
        EXPECT_EQ(form_handler.commands, expected) << c.dialog_id;
    }
}

}  // namespace
}  // namespace vl::gui
