// What a screen reader learns of the windows through Qt's accessibility interface: the role and
// name of every control, the unit and group that describe it, the radio buttons' checked state
// and action, and a Tab cycle through every enabled control in template order.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <span>

#include "gui/qt_dialog_window.h"
#include "resources/ids.h"
#include "tests/headless/recording_handler.h"

namespace vl::gui {
namespace {

using headless::testing::RecordingHandler;

// Builds windows from the dialog templates and compares what Qt's accessibility interface reports
// with the template table or with literal texts. Two of the tests sweep kDialogs and rely on a
// control having the same position in control_widgets() as in its template's controls; the others
// look controls up by id through accessible(). Each test builds its own windows, so no widget
// state passes between tests. The interfaces belong to Qt and are used only while their window
// lives.
const std::span<const int> kDialogs = dialog_template_ids();

// Looks the kind up in a table of rows. A kind without a row gives NoRole, so a new ControlKind
// needs a row here before the role check can pass for a widget that has a role.
QAccessible::Role expected_role(ControlKind kind) {
    struct KindRole {
        ControlKind kind;
        QAccessible::Role role;
    };
    // Several kinds share a role: a read-only field is still EditableText, and both radio kinds
    // are RadioButton, so the role alone does not tell them apart.
    static constexpr KindRole kRoles[] = {
        {ControlKind::Edit, QAccessible::EditableText},
        {ControlKind::NumberEdit, QAccessible::EditableText},
        {ControlKind::ReadOnlyEdit, QAccessible::EditableText},
        {ControlKind::Check, QAccessible::CheckBox},
        {ControlKind::Radio, QAccessible::RadioButton},
        {ControlKind::AutoRadio, QAccessible::RadioButton},
        {ControlKind::List, QAccessible::ComboBox},
        {ControlKind::Button, QAccessible::Button},
        {ControlKind::DefaultButton, QAccessible::Button},
        {ControlKind::Label, QAccessible::StaticText},
        {ControlKind::GroupBox, QAccessible::Grouping},
        {ControlKind::Plot, QAccessible::Chart},
    };
    const auto* row = std::find_if(std::begin(kRoles), std::end(kRoles),
                                   [kind](const KindRole& r) { return r.kind == kind; });
    return row != std::end(kRoles) ? row->role : QAccessible::NoRole;
}

// The caller must not delete the result, which Qt owns and drops with the widget.
QAccessibleInterface* accessible(const QtDialogWindow& window, int id) {
    return QAccessible::queryAccessibleInterface(window.item_widget(id));
}

TEST(Accessibility, EveryControlOfEveryTemplateHasItsRoleAndAName) {
    for (int dialog_id : kDialogs) {
        // Dereferenced unchecked, so each id from dialog_template_ids() must have a template.
        const DialogTemplate& dialog = *find_dialog_template(dialog_id);
        QtDialogWindow window(dialog_id, nullptr);
        // The loop indexes both lists with the same i, so unequal sizes must end the test before
        // it.
        ASSERT_EQ(window.control_widgets().size(), dialog.controls.size());
        for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
            const ControlTemplate& control = dialog.controls[i];
            SCOPED_TRACE(std::to_string(dialog_id) + " #" + std::to_string(i) + " " +
                         std::string(control.german));
            QAccessibleInterface* face =
                QAccessible::queryAccessibleInterface(window.control_widgets()[i]);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->role(), expected_role(control.kind));
            // Trimmed, so a name of blanks alone counts as missing.
            EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty());
            // The template holds the state at the start, so this comparison suits only a window
            // just built.
            EXPECT_EQ(face->state().disabled, !control.start.enabled);
        }
    }
}

TEST(Accessibility, UnitsAndGroupTitlesDescribeTheirControls) {
    struct Case {
        int dialog_id;
        int id;
        const char* name;
        const char* description;
    };
    // The description is the unit, then the group title, joined by a comma and a blank: "ms" and
    // "Empfangs-Impuls" give "ms, Empfangs-Impuls". With no unit the group stands alone, and with
    // neither the text is empty. Texts are compared exactly, down to the two blanks in
    // "Prop-Drehzahl,  U/min".
    const Case cases[] = {
        {ids::kMainDialog, ids::kFullSpeedField, "Vollg.", "ms, Empfangs-Impuls"},
        {ids::kMainDialog, ids::kStopField, "Stopp retour", "ms, Empfangs-Impuls"},
        {ids::kMainDialog, ids::kMaxFrequencyField, "max. Freq.", "Hz, Drehzahlregelung"},
        // The label left of a field names it; only a label right of it is its unit.
        {ids::kMainDialog, ids::kVersionField, "Version/Typ", "Aktuelle Software"},
        {ids::kMainDialog, ids::kTimingList, "Kommutierungs- Timing", "Motor-Steuerung"},
        {ids::kMainDialog, ids::kUndervoltageIgnore, "ignorieren", "Unterspannung / Schwelle"},
        {ids::kMainDialog, ids::kReadButton, "Lesen", "Aktueller Speicher"},
        // The status line runs along the bottom, outside the group its template names.
        {ids::kMainDialog, ids::kStatusField, "Status", ""},
        {ids::kMainDialog, ids::kCancel, "Ende", ""},
        {ids::kLockDialog, ids::kLockRcSetup, "RC-Setup sperren", "Optionen"},
        {ids::kGovernorDialog, ids::kGovernorIField, "I-Glied", "P/I - Regler"},
        {ids::kSpeedDialog, ids::kRotorSpeedField, "Prop-Drehzahl,  U/min", "Revs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog_id) + "/" + std::to_string(c.id));
        QtDialogWindow window(c.dialog_id, nullptr);
        QAccessibleInterface* face = accessible(window, c.id);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(face->text(QAccessible::Description), QString::fromUtf8(c.description));
    }
}

TEST(Accessibility, AListIsNamedByItsLabelInTheListAndItsEditPart) {
    QtDialogWindow window(ids::kMainDialog, nullptr);
    for (int id : {ids::kTimingList, ids::kBrakeList}) {
        SCOPED_TRACE(id);
        // With an entry selected, a name taken from the chosen entry instead of the label would
        // fail the check below.
        window.set_list_selection(id, 0);
        const QString label = accessible(window, id)->text(QAccessible::Name);
        EXPECT_TRUE(label == QStringLiteral("Kommutierungs- Timing") ||
                    label == QStringLiteral("EMK-Bremse"))
            << label.toStdString();
        auto* list = qobject_cast<QComboBox*>(window.item_widget(id));
        ASSERT_NE(list, nullptr);
        // lineEdit() is null for a list that is not editable; the interface is then null too and
        // the assertion stops the test.
        QAccessibleInterface* edit_part = QAccessible::queryAccessibleInterface(list->lineEdit());
        ASSERT_NE(edit_part, nullptr);
        EXPECT_EQ(edit_part->text(QAccessible::Name).toStdString(), label.toStdString());
    }
}

TEST(Accessibility, AFieldIsNamedByWhatItsLabelShowsNow) {
    QtDialogWindow window(ids::kSpeedDialog, nullptr);
    // Fetched once, before the label changes, so the later checks show that the name is worked out
    // at each query and not kept from the first.
    QAccessibleInterface* field = accessible(window, ids::kRotorSpeedField);
    ASSERT_NE(field, nullptr);
    window.set_item_text(ids::kSpeedRotorLabel, "Sek. Restzeit");
    // The field's own value must not turn up as its name.
    window.set_item_text(ids::kRotorSpeedField, "9");
    EXPECT_EQ(field->text(QAccessible::Name).toStdString(), "Sek. Restzeit");
    window.set_item_text(ids::kSpeedRotorLabel, "Prop-Drehzahl,  U/min");
    EXPECT_EQ(field->text(QAccessible::Name).toStdString(), "Prop-Drehzahl,  U/min");
}

// Covers both radio kinds. The two kCells radios check themselves on a click and uncheck their
// neighbour; kSwitching156Radio only sends its command and waits for set_checked. The handler
// records commands without checking anything, which makes that difference visible.
TEST(Accessibility, RadiosReportTheirCheckedStateAndTheirActionClicksThem) {
    RecordingHandler handler;
    QtDialogWindow window(ids::kMainDialog, &handler);
    window.show();
    QAccessibleInterface* program_radio = accessible(window, ids::kSwitching156Radio);
    QAccessibleInterface* auto_radio = accessible(window, ids::kCells2Lipo);
    QAccessibleInterface* other_auto_radio = accessible(window, ids::kCells3Lipo);
    ASSERT_TRUE(program_radio && auto_radio && other_auto_radio);
    EXPECT_TRUE(program_radio->state().checkable);
    EXPECT_FALSE(program_radio->state().checked);
    window.set_checked(ids::kSwitching156Radio, true);
    EXPECT_TRUE(program_radio->state().checked);

    QAccessibleActionInterface* action = auto_radio->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // Checks the neighbour first, so that its unchecked state after the action proves the group
    // followed.
    window.set_checked(ids::kCells3Lipo, true);
    action->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(auto_radio->state().checked);  // as a click: its group follows
    EXPECT_FALSE(other_auto_radio->state().checked);
    // A radio the program checks stays as it is until the handler checks it.
    window.set_checked(ids::kSwitching156Radio, false);
    program_radio->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(program_radio->state().checked);
    // The space bar still clicks a focused radio.
    window.item_widget(ids::kCells3Lipo)->setFocus();
    QTest::keyClick(window.item_widget(ids::kCells3Lipo), Qt::Key_Space);
    EXPECT_TRUE(other_auto_radio->state().checked);
    EXPECT_FALSE(auto_radio->state().checked);
    // One command for each of the three clicks, in order: two by action, one by the space bar. The
    // set_checked calls in between add none.
    EXPECT_EQ(handler.commands,
              (std::vector<int>{ids::kCells2Lipo, ids::kSwitching156Radio, ids::kCells3Lipo}));
    // A disabled radio keeps its action interface but no longer offers the toggle action.
    window.set_enabled(ids::kSwitching156Radio, false);
    EXPECT_FALSE(program_radio->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
}

// The control a focused widget belongs to (a list's edit part is its list), -1 for none.
int control_index(const QtDialogWindow& window, QWidget* focused) {
    const std::vector<QWidget*>& widgets = window.control_widgets();
    // Starts at the focused widget itself and climbs until a widget is one of the window's
    // controls. A null focus skips the loop and gives -1.
    for (QWidget* w = focused; w != nullptr; w = w->parentWidget()) {
        const auto it = std::find(widgets.begin(), widgets.end(), w);
        if (it != widgets.end()) {
            return static_cast<int>(it - widgets.begin());
        }
    }
    return -1;
}

TEST(Accessibility, TabReachesEveryEnabledControlOnceInTemplateOrder) {
    for (int dialog_id : kDialogs) {
        SCOPED_TRACE(dialog_id);
        const DialogTemplate& dialog = *find_dialog_template(dialog_id);
        QtDialogWindow window(dialog_id, nullptr);
        window.show();
        window.activateWindow();
        // Activation arrives through the event loop, and focusWidget() is dependable only once the
        // window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        std::vector<int> expected;
        for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
            const ControlTemplate& control = dialog.controls[i];
            // Every other kind counts as a tab stop, including a plot and each single radio of a
            // group.
            if (control.kind != ControlKind::Label && control.kind != ControlKind::GroupBox &&
                control.start.enabled && control.start.visible) {
                expected.push_back(static_cast<int>(i));
            }
        }
        ASSERT_FALSE(expected.empty());
        // Sets the starting point explicitly, so the result does not depend on where focus lands
        // when the window opens.
        window.control_widgets()[static_cast<std::size_t>(expected.front())]->setFocus();
        std::vector<int> reached;
        // Runs one step more than there are stops, to see the cycle close. With stops 1, 3 and 4
        // it takes four steps and records 1, 3, 4, 1; the Tab after the last record goes
        // unchecked.
        for (std::size_t step = 0; step <= expected.size(); ++step) {
            reached.push_back(control_index(window, QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        expected.push_back(expected.front());  // and round to the first again
        // Comparing whole sequences catches a skipped, repeated or misplaced stop, and focus
        // outside the controls shows up as -1.
        EXPECT_EQ(reached, expected);
    }
}

}  // namespace
}  // namespace vl::gui
