// The Qt desktop: message boxes with the exact caption, text and buttons, and modal dialogs run
// from the templates until the handler ends them.

#include "gui/qt_desktop.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "gui/qt_dialog_window.h"
#include "resources/ids.h"
#include "tests/headless/recording_handler.h"

namespace vl::gui {
namespace {

using headless::testing::RecordingHandler;

// Runs `act` on the modal window once it is shown.
void when_modal(std::function<void(QWidget*)> act) {
    // The timer is queued before the call that opens the box and fires inside that call's own
    // event loop, so a test has to call this first and open the modal window afterwards. `act` is
    // copied into the closure because this function has long returned by then; whatever `act`
    // itself holds by reference must outlive the modal call.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        // A fatal assertion leaves just this lambda, not the test that queued it.
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

// Values copied out while the box is up, so that a test can compare them after the modal call has
// returned. `parent` is compared as an address and not followed.
struct SeenBox {
    QString title;
    QString text;
    QStringList buttons;
    QWidget* parent = nullptr;
    QStringList accessible_names;  // what a screen reader finds in the box
};

// Walks the accessibility tree depth first, a node's own name before those of its children. A null
// node ends the branch, so the result of a query can be passed in unchecked, and empty names are
// left out.
void collect_names(QAccessibleInterface* node, QStringList& names) {
    if (node == nullptr) {
        return;
    }
    if (!node->text(QAccessible::Name).isEmpty()) {
        names << node->text(QAccessible::Name);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collect_names(node->child(i), names);
    }
}

// Reads the box that is shown and presses the button with the given text.
void read_box_and_press(SeenBox& seen, const QString& press) {
    // `press` is captured by value, since the string passed in may be a temporary that is gone
    // when the timer fires. `seen` is captured by reference and must live until the box has
    // closed.
    when_modal([&seen, press](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.parent = box->parentWidget();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
        }
        collect_names(QAccessible::queryAccessibleInterface(box), seen.accessible_names);
        // A second pass over the buttons, because the click ends the box: texts, parent and
        // accessible names have to be recorded before it. `press` must match a button's text
        // exactly; without a match nothing is clicked and the box stays open.
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == press) {
                button->click();
            }
        }
    });
}

TEST(QtDesktop, MessageBoxShowsTheExactCaptionTextAndButtons) {
    QtDesktop desktop;
    SeenBox seen;
    read_box_and_press(seen, "OK");
    EXPECT_EQ(desktop.message_box(nullptr, "Erst nach Setup mit Fernsteuerung verfügbar!", "ERROR!",
                                  MessageButtons::Ok),
              MessageResult::Ok);
    EXPECT_EQ(seen.title, "ERROR!");
    EXPECT_EQ(seen.text, "Erst nach Setup mit Fernsteuerung verfügbar!");
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_EQ(seen.parent, nullptr);
    EXPECT_TRUE(seen.accessible_names.contains("ERROR!"));
    EXPECT_TRUE(seen.accessible_names.contains("Erst nach Setup mit Fernsteuerung verfügbar!"));
    EXPECT_TRUE(seen.accessible_names.contains("OK"));

    // The owner gets no handler, as it serves here just as the parent of the second box.
    QtDialogWindow owner(ids::kMainDialog, nullptr);
    SeenBox asked;
    read_box_and_press(asked, "Abbrechen");
    EXPECT_EQ(
        desktop.message_box(&owner, "No Adaptor found at COM3\n", "", MessageButtons::OkCancel),
        MessageResult::Cancel);
    // Neither the empty caption nor the line break at the end of the text is replaced or trimmed
    // on the way to the box.
    EXPECT_EQ(asked.title, "");
    EXPECT_EQ(asked.text, "No Adaptor found at COM3\n");
    EXPECT_EQ(asked.buttons.size(), 2);
    EXPECT_EQ(asked.parent, &owner);
}

TEST(QtDesktop, ADetailStandsUnderTheTextAsPlainTextAndIsRead) {
    QtDesktop desktop;
    QtDialogWindow owner(ids::kMainDialog, nullptr);
    // Tags and a line break in one string: read as rich text, the tags would vanish into bold type
    // and the two lines would run together.
    const std::string detail =
        "<b>/dev/ttyUSB0</b> gibt es nicht.\nAbhilfe: den Adapter einstecken.";
    SeenBox seen;
    QString informative;
    // Starts as the wrong value, so the check for plain text below can pass only if the lambda has
    // really read the label.
    Qt::TextFormat format = Qt::RichText;
    // Queued ahead of `read_box_and_press`, whose click closes the box; in the other order there
    // would be no box left to look at.
    when_modal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        informative = box->informativeText();
        // Qt's internal object name for the label that holds the informative text. The label
        // itself is needed to see the format in which the detail is drawn.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisible());
        format = label->textFormat();
    });
    read_box_and_press(seen, "OK");
    desktop.detailed_message_box(&owner, "COM-Init-Error!", "Error", detail);
    EXPECT_EQ(seen.title, "Error");
    EXPECT_EQ(seen.text, "COM-Init-Error!");
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_EQ(seen.parent, &owner);
    EXPECT_EQ(informative, QString::fromStdString(detail));
    EXPECT_EQ(format, Qt::PlainText) << "a device name is never markup";
    EXPECT_TRUE(seen.accessible_names.contains(QString::fromStdString(detail)));
}

TEST(QtDesktop, AQuestionWithADetailTellsWhichButtonWasPressed) {
    QtDesktop desktop;
    const std::string detail = "Datei: V1011-1012.upd\nRegler jetzt: V 10.11";
    // One round for each button, so an answer that ignored the click would fail in one of them:
    // "OK" has to give Ok, "Abbrechen" has to give Cancel.
    for (const QString& press : {QStringLiteral("OK"), QStringLiteral("Abbrechen")}) {
        SeenBox seen;
        QString informative;
        when_modal([&](QWidget* modal) {
            informative = qobject_cast<QMessageBox*>(modal)->informativeText();
        });
        read_box_and_press(seen, press);
        const MessageResult answer =
            desktop.detailed_question_box(nullptr, "Update starten?", "Warning!", detail);
        EXPECT_EQ(answer, press == "OK" ? MessageResult::Ok : MessageResult::Cancel);
        EXPECT_EQ(seen.title, "Warning!");
        EXPECT_EQ(seen.text, "Update starten?");
        EXPECT_EQ(seen.buttons, (QStringList{"OK", "Abbrechen"}));
        EXPECT_EQ(informative, QString::fromStdString(detail));
    }
}

TEST(QtDesktop, RunDialogReturnsWhatTheHandlerEndsItWith) {
    QtDesktop desktop;
    RecordingHandler handler;
    // Enabled during start-up, because a click on a disabled button would not reach the handler
    // and the dialog would stay open.
    handler.init = [](DialogWindow& w) { w.set_enabled(ids::kLockWrite, true); };
    handler.command = [](DialogWindow& w, int id) {
        if (id == ids::kLockWrite) {
            // The 5 travels from the click through the handler's command to `end_dialog` and comes
            // back unchanged as the result of `run_dialog`.
            w.end_dialog(5);
        }
    };
    when_modal([](QWidget* modal) {
        auto* window = qobject_cast<QtDialogWindow*>(modal);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Varlo-Setup");
        QTest::mouseClick(window->item_widget(ids::kLockWrite), Qt::LeftButton);
    });
    EXPECT_EQ(desktop.run_dialog(ids::kLockDialog, nullptr, handler), 5);
    EXPECT_EQ(handler.init_count, 1);
    EXPECT_EQ(handler.commands, std::vector<int>{ids::kLockWrite});

    // No `when_modal` is queued for this call, so nothing would close the dialog if it did open.
    RecordingHandler at_once;  // a dialog ended by its start-up is never shown
    at_once.init = [](DialogWindow& w) { w.end_dialog(3); };
    EXPECT_EQ(desktop.run_dialog(ids::kSpeedDialog, nullptr, at_once), 3);
    // A number without a template gives -1. `at_once` would have ended the dialog with 3, so the
    // result does not come from the handler.
    EXPECT_EQ(desktop.run_dialog(4711, nullptr, at_once), -1);
    EXPECT_FALSE(desktop.parallel_port_usable());
}

TEST(QtDesktop, FileChooserHasTheTitleAndFilterAndReturnsThePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("V10.upd");
    // The file has to exist on disk, since a chooser for opening accepts existing files.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const FileChoice choice{"Update-Datei öffnen", "*.upd", "*.upd"};
    QtDesktop desktop;

    QString title;
    QStringList filters;
    when_modal([&, path](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(chooser, nullptr);
        title = chooser->windowTitle();
        filters = chooser->nameFilters();
        chooser->selectFile(path);
        // `accept` is protected in QFileDialog, so it is called by name through the meta-object.
        // It takes the path selected just before as the answer.
        QMetaObject::invokeMethod(chooser, "accept");
    });
    EXPECT_EQ(desktop.choose_file(nullptr, choice), path.toStdString());
    EXPECT_EQ(title, "Update-Datei öffnen");
    EXPECT_EQ(filters, QStringList{"*.upd"});  // the entry shows exactly its label

    when_modal([&filters](QWidget* modal) {
        filters = qobject_cast<QFileDialog*>(modal)->nameFilters();
        qobject_cast<QDialog*>(modal)->reject();
    });
    // A label that does not contain the pattern gets it appended in brackets, which is where Qt
    // reads a filter's pattern: "Update-Dateien" with "*.upd" becomes "Update-Dateien (*.upd)".
    // Rejecting the chooser gives no path at all.
    EXPECT_EQ(desktop.choose_file(nullptr, {"Update", "Update-Dateien", "*.upd"}), std::nullopt);
    EXPECT_EQ(filters, QStringList{"Update-Dateien (*.upd)"});
}

TEST(QtDesktop, SetChoosersOpenInTheDocumentsWithTheSuggestedNameAndThePlaces) {
    QTemporaryDir places;
    ASSERT_TRUE(places.isValid());
    FileChoice choice{"Parametersatz speichern", "Parametersätze", "*.json"};
    choice.start = ChooserStart::Documents;
    choice.suggested_name = "Varlo-V10.11-1F-20261230.json";
    // One folder that exists and one that does not; the sidebar may show the first but has to drop
    // the second.
    choice.places = {places.path().toStdString(), "/no/such/folder"};
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can name a documents folder that is not there, for example in a bare test account. The
    // home folder is then the expected start.
    const QString expected_start =
        !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
    QtDesktop desktop;

    QString directory;
    QString offered;
    QList<QUrl> sidebar;
    when_modal([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(chooser, nullptr);
        directory = chooser->directory().absolutePath();
        // `value(0)` yields an empty string for an empty selection, so a missing name fails the
        // comparison below instead of reading past the list.
        offered = QFileInfo(chooser->selectedFiles().value(0)).fileName();
        sidebar = chooser->sidebarUrls();
        chooser->reject();
    });
    EXPECT_EQ(desktop.choose_save_file(nullptr, choice), std::nullopt);
    EXPECT_EQ(directory, QDir(expected_start).absolutePath());
    // Guards against a chooser that simply opens where the program runs. It needs the tests to be
    // started from some other folder than the expected one.
    EXPECT_NE(directory, QDir::currentPath());
    EXPECT_EQ(offered, QStringLiteral("Varlo-V10.11-1F-20261230.json"));
    EXPECT_TRUE(sidebar.contains(QUrl::fromLocalFile(places.path())));
    EXPECT_FALSE(sidebar.contains(QUrl::fromLocalFile(QStringLiteral("/no/such/folder"))));
}

TEST(QtDesktop, DispatchHandlesPendingEvents) {
    QtDesktop desktop;
    bool fired = false;
    // A zero timer waits for the event loop, so `fired` can change only while events are being
    // dispatched.
    QTimer::singleShot(0, [&fired] { fired = true; });
    desktop.dispatch_pending_events();
    EXPECT_TRUE(fired);
}

// A command that dispatches events while it runs (the firmware update does) must not be cut
// short by the close box: the close comes as command 2 once the command has ended.
TEST(QtDesktop, CloseBoxDuringADispatchingCommandWaitsForItsEnd) {
    QtDesktop desktop;
    RecordingHandler handler;
    std::vector<int> seen_while_running;
    handler.command = [&](DialogWindow& window, int command) {
        if (command == ids::kReadButton) {
            // The handler sees the abstract window, so the cast crosses over to its QWidget side.
            // The posted event must come from `new`, as Qt's queue takes ownership of it and
            // deletes it.
            QCoreApplication::postEvent(dynamic_cast<QWidget*>(&window), new QCloseEvent);
            desktop.dispatch_pending_events();
            // A snapshot taken while the read command is still running. A close let through at
            // once would already stand in it as a second command.
            seen_while_running = handler.commands;
        } else if (command == ids::kCancel) {
            window.end_dialog(ids::kCancel);
        }
    };
    QtDialogWindow window(ids::kMainDialog, &handler);
    window.show();
    QTest::mouseClick(window.item_widget(ids::kReadButton), Qt::LeftButton);
    EXPECT_EQ(seen_while_running, std::vector<int>{ids::kReadButton});
    // The close was put off, not lost: it follows the read command and ends the window.
    EXPECT_EQ(handler.commands, (std::vector<int>{ids::kReadButton, ids::kCancel}));
    EXPECT_TRUE(window.ended());
}

// Clicks and keys that arrive while a command dispatches events are refused: they take no
// effect meanwhile, and none is kept to take effect once the command has ended.
TEST(QtDesktop, UserInputDuringADispatchingCommandIsDiscarded) {
    QtDesktop desktop;
    RecordingHandler handler;
    handler.command = [&](DialogWindow& window, int command) {
        if (command != ids::kReadButton) {
            return;
        }
        QWidget* write = dynamic_cast<QtDialogWindow&>(window).item_widget(ids::kWriteButton);
        // Given in both local and global coordinates, so that the press and the release land
        // inside the button and would together make a full click.
        const QPointF centre = QRectF(write->rect()).center();
        const QPointF global = write->mapToGlobal(centre);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(write, new QMouseEvent(type, centre, global, Qt::LeftButton,
                                                               Qt::LeftButton, Qt::NoModifier));
        }
        // Space pressed and released is the keyboard's way to click a push button, so both halves
        // are posted, as for the mouse.
        QCoreApplication::postEvent(write,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
        QCoreApplication::postEvent(
            write, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
        desktop.dispatch_pending_events();
    };
    QtDialogWindow window(ids::kMainDialog, &handler);
    // The button must be enabled, or it would ignore the input by itself and the test would show
    // nothing about the discarding.
    window.set_enabled(ids::kWriteButton, true);
    window.show();
    QTest::mouseClick(window.item_widget(ids::kReadButton), Qt::LeftButton);
    // Empties the queue once the command is over: input that had merely been held back would
    // arrive here and add the write command to the list.
    QCoreApplication::processEvents();
    EXPECT_EQ(handler.commands, std::vector<int>{ids::kReadButton});
}

}  // namespace
}  // namespace vl::gui
