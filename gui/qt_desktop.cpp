// Desktop services on Qt. Texts arrive as UTF-8 and are shown as plain text.

#include "gui/qt_desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "gui/qt_dialog_window.h"
#include "resources/texts.h"

namespace vl::gui {
namespace {

QString to_qt(const std::string& text) {
    return QString::fromStdString(text);
}

QString to_qt(TextId id) {
    const std::string_view shown = text(id);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

// Swallows the user's clicks, keys, wheel turns and touches while it is installed. The close
// box is not input: its close event still reaches the window, which keeps it for after the
// command.
class UserInputDiscarder : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

QWidget* owner_widget(DialogWindow* owner) {
    return dynamic_cast<QtDialogWindow*>(owner);
}

// The box for text, without buttons yet; a detail goes under the text, as plain text too.
void set_up_box(QMessageBox& box, const std::string& text, const std::string& caption,
                const std::string& detail) {
    box.setWindowTitle(to_qt(caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(to_qt(text));
    box.setIcon(QMessageBox::NoIcon);
    box.setAccessibleName(to_qt(caption));
    if (detail.empty()) {
        box.setAccessibleDescription(to_qt(text));
        return;
    }
    box.setInformativeText(to_qt(detail));
    box.setAccessibleDescription(to_qt(text + "\n" + detail));
    // The informative text is rich text when it looks like it; a device name never is. The
    // detail comes in lines of its own, which a wrap would break up again.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(false);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
}

namespace {

// Shows a box set up with its text and detail, with OK (and Cancel), and tells which was pressed.
MessageResult ask(QMessageBox& box, MessageButtons buttons) {
    QPushButton* ok = box.addButton(to_qt(TextId::GuiOkButton), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (buttons == MessageButtons::OkCancel) {
        cancel = box.addButton(to_qt(TextId::GuiCancelButton), QMessageBox::RejectRole);
    }
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel != nullptr ? cancel : ok);
    box.exec();
    return cancel != nullptr && box.clickedButton() == cancel ? MessageResult::Cancel
                                                              : MessageResult::Ok;
}

}  // namespace

MessageResult QtDesktop::detailed_question_box(DialogWindow* owner, const std::string& text,
                                               const std::string& caption,
                                               const std::string& detail) {
    QMessageBox box(owner_widget(owner));
    set_up_box(box, text, caption, detail);
    return ask(box, MessageButtons::OkCancel);
}

MessageResult QtDesktop::message_box(DialogWindow* owner, const std::string& text,
                                     const std::string& caption, MessageButtons buttons) {
    QMessageBox box(owner_widget(owner));
    set_up_box(box, text, caption, {});
    return ask(box, buttons);
}

void QtDesktop::detailed_message_box(DialogWindow* owner, const std::string& text,
                                     const std::string& caption, const std::string& detail) {
    QMessageBox box(owner_widget(owner));
    set_up_box(box, text, caption, detail);
    QPushButton* ok = box.addButton(to_qt(TextId::GuiOkButton), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void QtDesktop::beep() {
    QApplication::beep();
}

int QtDesktop::run_dialog(int dialog_id, DialogWindow* owner, DialogHandler& handler) {
    QtDialogWindow window(dialog_id, &handler, owner_widget(owner));
    if (!window.valid()) {
        return -1;
    }
    if (!caption_suffix_.empty()) {
        window.setWindowTitle(window.windowTitle() + to_qt(caption_suffix_));
    }
    handler.on_init(window);
    if (window.ended()) {
        return window.result();  // ended during its start-up: never shown
    }
    return window.exec();
}

namespace {

// The filter entry of a chooser. A label that is its own pattern ("*.upd") or already names it
// ("CSV-Dateien (*.csv)") is shown as it is, not as "*.upd (*.upd)".
QString chooser_filter(const FileChoice& choice) {
    return choice.filter_label.find(choice.filter_pattern) != std::string::npos
               ? to_qt(choice.filter_label)
               : QStringLiteral("%1 (%2)").arg(to_qt(choice.filter_label),
                                               to_qt(choice.filter_pattern));
}

// The directory a chooser opens in; "" leaves it to Qt (the current directory).
QString chooser_directory(const FileChoice& choice) {
    if (choice.start != ChooserStart::Documents) {
        return QString();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

// The places beside the chooser's own: Qt's dialog shows them in its side bar (a desktop's own
// chooser keeps its side bar).
void add_places(QFileDialog& chooser, const FileChoice& choice) {
    QList<QUrl> places = chooser.sidebarUrls();
    for (const std::string& place : choice.places) {
        const QUrl url = QUrl::fromLocalFile(to_qt(place));
        if (QDir(to_qt(place)).exists() && !places.contains(url)) {
            places.append(url);
        }
    }
    chooser.setSidebarUrls(places);
}

}  // namespace

std::optional<std::string> QtDesktop::choose_file(DialogWindow* owner, const FileChoice& choice) {
    QFileDialog chooser(owner_widget(owner), to_qt(choice.title), chooser_directory(choice),
                        chooser_filter(choice));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    add_places(chooser, choice);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return chooser.selectedFiles().front().toStdString();
}

std::optional<std::string> QtDesktop::choose_save_file(DialogWindow* owner,
                                                       const FileChoice& choice) {
    QFileDialog chooser(owner_widget(owner), to_qt(choice.title), chooser_directory(choice),
                        chooser_filter(choice));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    add_places(chooser, choice);
    if (!choice.suggested_name.empty()) {
        chooser.selectFile(to_qt(choice.suggested_name));
    }
    chooser.setFileMode(QFileDialog::AnyFile);
    // "*.csv": a name typed without an extension gets ".csv".
    const QString pattern = to_qt(choice.filter_pattern);
    if (pattern.startsWith(QStringLiteral("*.")) && !pattern.contains(QLatin1Char(' '))) {
        chooser.setDefaultSuffix(pattern.mid(2));
    }
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // The name as the file system spells it, whatever the characters.
    return QFile::encodeName(chooser.selectedFiles().front()).toStdString();
}

void QtDesktop::open_url(const std::string& url) {
    QDesktopServices::openUrl(QUrl(to_qt(url)));
}

void QtDesktop::dispatch_pending_events() {
    // Qt would keep the input it excludes and hand it on after the command: a click on "Lesen"
    // in the middle of an update would then run once the update ended. It is taken in and
    // dropped here instead, so that it is refused, as the user sees it refused.
    UserInputDiscarder discarder;
    QCoreApplication::instance()->installEventFilter(&discarder);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&discarder);
}

}  // namespace vl::gui
