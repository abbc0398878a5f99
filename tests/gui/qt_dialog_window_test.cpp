// The real Qt windows built from the templates: every control with its widget kind, name and
// start state, the menu, and clicks, keys and menu choices reaching the handler by number.

#include "gui/qt_dialog_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusMessage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVariantMap>
#include <algorithm>

#include "gui/launcher_progress.h"
#include "gui/qt_plot_view.h"
#include "resources/ids.h"
#include "tests/headless/recording_handler.h"

namespace vl::gui {
namespace {

using headless::testing::RecordingHandler;
using Commands = std::vector<int>;

// Turns line breaks into spaces, as the accessible names have them: "Stopp\nretour" becomes "Stopp
// retour". The length is passed along because a string view need not end in a null character.
QString one_line(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The widget class each kind of control becomes, with the properties that make the kind.
void expect_widget_of_kind(const DialogTemplate& dialog, const ControlTemplate& control,
                           QWidget* widget) {
    // A failed ASSERT leaves this helper only; the caller's loop goes on to the next control.
    switch (control.kind) {
        case ControlKind::Edit:
        case ControlKind::NumberEdit:
        case ControlKind::ReadOnlyEdit: {
            auto* edit = qobject_cast<QLineEdit*>(widget);
            ASSERT_NE(edit, nullptr);
            // The three edit kinds share one widget class and differ in two properties: a number
            // edit has a validator, a read-only edit refuses typing, and a plain edit has neither
            // trait.
            EXPECT_EQ(edit->isReadOnly(), control.kind == ControlKind::ReadOnlyEdit);
            EXPECT_EQ(edit->validator() != nullptr, control.kind == ControlKind::NumberEdit);
            EXPECT_TRUE(edit->text().isEmpty());
            break;
        }
        case ControlKind::Check:
            ASSERT_NE(qobject_cast<QCheckBox*>(widget), nullptr);
            EXPECT_FALSE(qobject_cast<QCheckBox*>(widget)->isChecked());
            break;
        case ControlKind::Radio:
        case ControlKind::AutoRadio:
            ASSERT_NE(qobject_cast<QRadioButton*>(widget), nullptr);
            EXPECT_FALSE(qobject_cast<QRadioButton*>(widget)->isChecked());
            // Qt makes radio buttons exclusive among their siblings by default. That is off for
            // both kinds here, since Qt would otherwise uncheck buttons behind the program's back.
            EXPECT_FALSE(qobject_cast<QRadioButton*>(widget)->autoExclusive());
            break;
        case ControlKind::List: {
            auto* list = qobject_cast<QComboBox*>(widget);
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(list->isEditable());
            // -1 is Qt's index for no selected entry.
            EXPECT_EQ(list->currentIndex(), -1);
            break;
        }
        case ControlKind::Button:
        case ControlKind::DefaultButton: {
            // Qt has one default button a window: the one Enter presses, if it is a button.
            ASSERT_NE(qobject_cast<QPushButton*>(widget), nullptr);
            // Being of the default kind is not enough: the button must also be the one whose
            // number `enter_command` gives for the dialog. Any other button of that kind has to
            // stay an ordinary one.
            EXPECT_EQ(
                qobject_cast<QPushButton*>(widget)->isDefault(),
                control.kind == ControlKind::DefaultButton && control.id == enter_command(dialog));
        } break;
        case ControlKind::Label:
            ASSERT_NE(qobject_cast<QLabel*>(widget), nullptr);
            break;
        case ControlKind::GroupBox:
            ASSERT_NE(qobject_cast<QGroupBox*>(widget), nullptr);
            break;
        case ControlKind::Plot:
            ASSERT_NE(qobject_cast<QtPlotView*>(widget), nullptr);
            EXPECT_TRUE(qobject_cast<QtPlotView*>(widget)->curves().empty());
            break;
    }
}

TEST(QtDialogWindow, EveryTemplateControlExistsWithKindNameAndStartState) {
    for (int dialog_id : dialog_template_ids()) {
        QtDialogWindow window(dialog_id, nullptr);
        // Dereferenced unchecked, which relies on every listed number having a template.
        const DialogTemplate& dialog = *find_dialog_template(dialog_id);
        EXPECT_EQ(window.windowTitle().toStdString(), dialog.caption);
        for (const ControlTemplate& control : dialog.controls) {
            // Controls numbered zero or below cannot be asked for by number, so they are passed
            // over.
            if (control.id <= 0) {
                continue;
            }
            SCOPED_TRACE(std::to_string(dialog_id) + "/" + std::to_string(control.id));
            QWidget* widget = window.item_widget(control.id);
            ASSERT_NE(widget, nullptr);
            expect_widget_of_kind(dialog, control, widget);
            if (!german_label(dialog, control).empty()) {  // the status line has no label
                EXPECT_EQ(widget->accessibleName(), one_line(german_label(dialog, control)));
            }
            EXPECT_EQ(window.is_enabled(control.id), control.start.enabled);
            // The window is not shown in this test, so `isVisible` would be false for every
            // control. `isVisibleTo` tells whether the control would appear if the window did.
            EXPECT_EQ(widget->isVisibleTo(&window), control.start.visible);
        }
    }
}

TEST(QtDialogWindow, ControlsAreFoundByTheirNamesAndLabelsNameTheirFields) {
    QtDialogWindow window(ids::kMainDialog, nullptr);
    auto by_name = [&](const QString& name) -> QWidget* {
        for (QWidget* w : window.findChildren<QWidget*>()) {
            // A label can bear the same accessible name as the field it stands beside, so labels
            // are passed over to find the field itself.
            if (w->accessibleName() == name && qobject_cast<QLabel*>(w) == nullptr) {
                return w;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(by_name("Lesen"), window.item_widget(ids::kReadButton));
    EXPECT_EQ(by_name("Vollg."), window.item_widget(ids::kFullSpeedField));
    EXPECT_EQ(by_name("Kommutierungs- Timing"), window.item_widget(ids::kTimingList));
    // The accessibility layer reports the same names.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(by_name("Vollg."));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Name), "Vollg.");
    // Counts the labels tied to the field. Without the count the test would also pass if no label
    // had it as its buddy, as the text would then not be compared.
    int buddies = 0;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() == window.item_widget(ids::kStopField)) {
            // The visible label keeps its line break; the accessible name is what is put on one
            // line.
            EXPECT_EQ(label->text(), "Stopp\nretour");
            ++buddies;
        }
    }
    EXPECT_EQ(buddies, 1);
}

TEST(QtDialogWindow, MenuBarHasTheGermanItemsAndHelpFileGreyed) {
    QtDialogWindow window(ids::kMainDialog, nullptr);
    ASSERT_NE(window.menu_bar(), nullptr);
    QStringList titles;
    for (QAction* action : window.menu_bar()->actions()) {
        titles << action->text();
    }
    EXPECT_EQ(titles, (QStringList{"Datei", "Port", "Optionen", "Drehzahl messen", "Hilfe"}));
    // Index 4 is "Hilfe", the last of the five titles compared above.
    QMenu* help = window.menu_bar()->actions().at(4)->menu();
    ASSERT_NE(help, nullptr);
    QStringList help_items;
    for (QAction* action : help->actions()) {
        help_items << action->text();
    }
    EXPECT_EQ(help_items, (QStringList{"Hilfe-Datei", "Internet Serviceseite", "Über..."}));
    // Asked twice on purpose: once through the window's own query, and below on the action that Qt
    // draws.
    EXPECT_TRUE(window.is_menu_greyed(ids::kMenuHelpFile));
    EXPECT_FALSE(help->actions().at(0)->isEnabled());
    EXPECT_EQ(window.menu_action(ids::kMenuUpdate)->text(), "Update-Datei öffnen");
    // Relies on the eight port commands having consecutive numbers.
    for (int command = ids::kMenuCom1; command <= ids::kMenuCom8; ++command) {
        EXPECT_TRUE(window.menu_action(command)->isCheckable()) << command;
        EXPECT_FALSE(window.is_menu_checked(command)) << command;
    }
    // A dialog without a menu gives a null menu bar, not an empty one.
    EXPECT_EQ(QtDialogWindow(ids::kLockDialog, nullptr).menu_bar(), nullptr);
}

TEST(QtDialogWindow, ClicksReachTheHandlerByNumberWithTheControlsOwnBehaviour) {
    RecordingHandler handler;
    QtDialogWindow window(ids::kMainDialog, &handler);
    window.show();
    // Clicked where the box or the text is, as a user does.
    auto click = [&](int id) {
        QWidget* widget = window.item_widget(id);
        // Near the left edge at half height. Check boxes and radio buttons react to clicks on
        // their mark or text, so the middle of a wide control could miss both.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    };
    click(ids::kReadButton);
    click(ids::kWriteButton);  // disabled: nothing
    click(ids::kSwitching156Radio);
    // Two radio buttons of one group in a row: both clicks send their commands, and the second
    // takes the check mark from the first without any help from the handler.
    click(ids::kCells2Lipo);
    click(ids::kCells3Lipo);
    click(ids::kOvertempCheck);
    EXPECT_FALSE(window.is_checked(ids::kSwitching156Radio));  // the handler checks it, not Qt
    EXPECT_FALSE(window.is_checked(ids::kCells2Lipo));
    EXPECT_TRUE(window.is_checked(ids::kCells3Lipo));
    EXPECT_TRUE(window.is_checked(ids::kOvertempCheck));
    // Puts the button in the checked state, as the handler would, to see what a click on an
    // already checked one does.
    window.set_checked(ids::kSwitching78Radio, true);
    click(ids::kSwitching78Radio);
    EXPECT_TRUE(window.is_checked(ids::kSwitching78Radio));  // clicking does not uncheck it
    // Seven clicks, six commands: the disabled write button is the one missing. The last, 1138,
    // shows that a click on a button already checked is still reported.
    EXPECT_EQ(handler.commands, (Commands{1149, 1139, 1244, 1245, 1191, 1138}));
}

TEST(QtDialogWindow, MenuChoicesKeysAndTheCloseBoxSendCommands) {
    RecordingHandler handler;
    QtDialogWindow window(ids::kMainDialog, &handler);
    window.show();
    // The third port entry, which arrives as 1157.
    window.menu_action(ids::kMenuCom1 + 2)->trigger();
    EXPECT_FALSE(window.is_menu_checked(ids::kMenuCom1 + 2));  // the check mark is the handler's
    window.menu_action(ids::kMenuSpeedMeasurement)->trigger();
    window.menu_action(ids::kMenuHelpFile)->trigger();  // greyed: nothing
    window.item_widget(ids::kFullSpeedField)->setFocus();
    // Enter in an edit presses the default button, "Ende" (2) in the main window.
    QTest::keyClick(window.item_widget(ids::kFullSpeedField), Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Escape);
    // The close is turned into a command like Enter and Escape before it, so the window stays open
    // until a handler calls `end_dialog`.
    window.close();
    EXPECT_TRUE(window.isVisible());  // the handler did not end it
    // The three 2s come from Enter, Escape and the close, in that order; the greyed help entry has
    // left no trace.
    EXPECT_EQ(handler.commands, (Commands{1157, 1238, 2, 2, 2}));
}

TEST(QtDialogWindow, EditsListsAndTextsReadBackAsSet) {
    QtDialogWindow window(ids::kMainDialog, nullptr);
    window.show();
    window.set_item_text(ids::kStatusField, "verbinden....");
    EXPECT_EQ(window.item_text(ids::kStatusField), "verbinden....");
    EXPECT_EQ(window.item_text(ids::kReadButton), "Lesen");
    // Left to itself, a Qt combo box selects the first entry put into an empty list. The window
    // has to prevent that, or a value would appear that nobody chose.
    for (std::string_view entry : timing_list_entries()) {
        window.add_list_entry(ids::kTimingList, entry);
    }
    EXPECT_EQ(window.list_entry_count(ids::kTimingList), 6);
    EXPECT_EQ(window.list_selection(ids::kTimingList), -1);  // filling selects nothing
    EXPECT_EQ(window.item_text(ids::kTimingList), "");
    // Indexes count from zero, so 3 is the fourth entry, "22,5°".
    window.set_list_selection(ids::kTimingList, 3);
    EXPECT_EQ(window.item_text(ids::kTimingList), "22,5°");
    QTest::keyClicks(qobject_cast<QComboBox*>(window.item_widget(ids::kTimingList))->lineEdit(),
                     "x");
    EXPECT_EQ(window.list_selection(ids::kTimingList), -1);  // typed text is no entry
    EXPECT_EQ(window.item_text(ids::kTimingList), "22,5°x");
    // The six entries have the indexes 0 to 5, so 6 is one past the end. It clears the selection
    // and the typed text instead of failing.
    window.set_list_selection(ids::kTimingList, 6);
    EXPECT_EQ(window.item_text(ids::kTimingList), "");

    auto* number = window.item_widget(ids::kControlSpeedField);
    // The validator refuses the letter as it is typed and lets the digits through, so "1a2"
    // arrives as "12".
    QTest::keyClicks(number, "1a2");
    EXPECT_EQ(window.item_text(ids::kControlSpeedField), "12");
    // An unknown number reads as empty text, so a caller who must tell it from an empty field has
    // to ask `has_item`.
    EXPECT_EQ(window.item_text(4711), "");
    EXPECT_FALSE(window.has_item(4711));
}

TEST(QtDialogWindow, FocusGoesIntoTheFieldWithItsTextSelected) {
    QtDialogWindow window(ids::kMainDialog, nullptr);
    window.show();
    // Qt reports a focus widget only for the active window, so the checks below would be
    // meaningless before the window has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Enabled first so that it can take the focus, which then starts away from the field under
    // test.
    window.item_widget(ids::kWriteButton)->setEnabled(true);
    window.item_widget(ids::kWriteButton)->setFocus();
    // The leading space belongs to the text and must be selected too, or it would survive the
    // typing below.
    window.set_item_text(ids::kControlSpeedField, " 99");
    window.focus_item(ids::kControlSpeedField);
    auto* edit = qobject_cast<QLineEdit*>(window.item_widget(ids::kControlSpeedField));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QStringLiteral(" 99"));
    // Typing replaces the wrong value.
    QTest::keyClicks(edit, "20");
    EXPECT_EQ(window.item_text(ids::kControlSpeedField), "20");

    for (std::string_view entry : timing_list_entries()) {
        window.add_list_entry(ids::kTimingList, entry);
    }
    window.set_item_text(ids::kTimingList, "15,0");
    window.focus_item(ids::kTimingList);
    auto* list = qobject_cast<QComboBox*>(window.item_widget(ids::kTimingList));
    // The line edit inside an editable combo box passes the focus on to the box, so the box is the
    // focus widget while the selection is read from its line edit.
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->lineEdit()->selectedText(), QStringLiteral("15,0"));
    // A disabled control cannot take the focus; it stays where it was.
    window.set_enabled(ids::kStartupPowerField, false);
    window.focus_item(ids::kStartupPowerField);
    EXPECT_EQ(QApplication::focusWidget(), list);
}

TEST(QtDialogWindow, StatusDetailAndProgressBarStandUnderAFormWithAStatusField) {
    QtDialogWindow window(ids::kMainDialog, nullptr);
    window.show();
    ASSERT_NE(window.status_detail_label(), nullptr);
    ASSERT_NE(window.progress_bar(), nullptr);
    // Taken while the bar is hidden, to be compared after it has been shown and hidden again.
    const QSize size = window.size();
    EXPECT_FALSE(window.progress_bar()->isVisible());
    window.set_status_detail("Port COM2 (Simulation)");
    EXPECT_EQ(window.status_detail_label()->text(), QStringLiteral("Port COM2 (Simulation)"));
    window.set_progress(42);
    EXPECT_TRUE(window.progress_bar()->isVisible());
    EXPECT_EQ(window.progress_bar()->value(), 42);
    // An empty value means that nothing is in progress and hides the bar, unlike 0, which is a
    // progress of its own.
    window.set_progress(std::nullopt);
    EXPECT_FALSE(window.progress_bar()->isVisible());
    // Layout changes are carried out by the event loop; without this a change of size would not
    // have happened yet and would go unnoticed.
    QApplication::processEvents();
    EXPECT_EQ(window.size(), size);  // the bar keeps its place while hidden

    // A dialog without a StatusField has neither.
    QtDialogWindow lock(ids::kLockDialog, nullptr);
    EXPECT_EQ(lock.status_detail_label(), nullptr);
    EXPECT_EQ(lock.progress_bar(), nullptr);
    lock.set_progress(10);  // ignored
}

TEST(QtDialogWindow, TheLauncherIsToldTheProgressForTheProgramsEntry) {
    struct Case {
        std::optional<int> percent;
        double progress;
        bool visible;
    };
    // Percent becomes a fraction: 42 gives 0.42 and 100 gives 1.0. 140 is held at 1.0, and no
    // value gives 0.0 with the bar switched off.
    for (const Case& c : {Case{42, 0.42, true}, Case{100, 1.0, true}, Case{140, 1.0, true},
                          Case{std::nullopt, 0.0, false}}) {
        // The message is built and inspected here but not sent, so the test needs no session bus.
        const QDBusMessage message =
            launcher_progress_message(QStringLiteral("de.varlo_tork4.vlsetup"), c.percent);
        EXPECT_EQ(message.type(), QDBusMessage::SignalMessage);
        EXPECT_EQ(message.interface(), QStringLiteral("com.canonical.Unity.LauncherEntry"));
        EXPECT_EQ(message.member(), QStringLiteral("Update"));
        ASSERT_EQ(message.arguments().size(), 2);
        EXPECT_EQ(message.arguments()[0].toString(),
                  QStringLiteral("application://de.varlo_tork4.vlsetup.desktop"));
        const QVariantMap properties = message.arguments()[1].toMap();
        EXPECT_DOUBLE_EQ(properties.value(QStringLiteral("progress")).toDouble(), c.progress);
        EXPECT_EQ(properties.value(QStringLiteral("progress-visible")).toBool(), c.visible);
    }
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // The base class lets the event through, so the widget still paints; the filter just
        // counts.
        return QObject::eventFilter(watched, event);
    }
};

TEST(QtDialogWindow, RepaintShowsTheStatusAtOnceWithoutRunningTheEventLoop) {
    QtDialogWindow window(ids::kMainDialog, nullptr);
    window.show();
    // Works off the paints that showing the window causes, before the counter is installed, so
    // they are not counted.
    QApplication::processEvents();
    PaintCounter counter;
    window.item_widget(ids::kStatusField)->installEventFilter(&counter);
    window.set_item_text(ids::kStatusField, "lesen.....");
    EXPECT_EQ(counter.paints, 0);  // a text change alone waits for the event loop
    window.repaint();
    // The paint has taken place before `repaint` returned, with no events processed in between. A
    // long command can thus show its status without letting user input in.
    EXPECT_EQ(counter.paints, 1);
}

}  // namespace
}  // namespace vl::gui
