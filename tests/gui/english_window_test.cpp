// The Qt windows in English show no German: every template's window as built, and a box with
// its buttons.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "gui/qt_desktop.h"
#include "gui/qt_dialog_window.h"
#include "resources/templates.h"
#include "resources/texts.h"
#include "tests/gui/german_texts.h"

namespace vl::gui {
namespace {

using vl::gui::testing::german_in;

TEST(EnglishWindow, EveryTemplateBuiltInEnglishShowsNoGermanAndInGermanShowsIt) {
    for (int dialog_id : dialog_template_ids()) {
        const QString scene = QString::number(dialog_id);
        {
            LanguageScope english(Language::English);
            QtDialogWindow window(dialog_id, nullptr);
            const QStringList found = german_in(&window, scene);
            EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
        }
        // The same window in German: what finds German finds it there.
        QtDialogWindow window(dialog_id, nullptr);
        EXPECT_FALSE(german_in(&window, scene).isEmpty()) << scene.toStdString();
    }
}

TEST(EnglishWindow, AQuestionBoxHasEnglishButtons) {
    LanguageScope english(Language::English);
    QtDesktop desktop;
    QStringList found;
    QTimer::singleShot(0, [&found] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        found = german_in(box, QStringLiteral("box"));
        box->escapeButton()->click();
    });
    EXPECT_EQ(desktop.message_box(nullptr, "Start the update?", "Info:", MessageButtons::OkCancel),
              MessageResult::Cancel);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// Reads every window and box that opens over the main window and closes it again: a box by its
// escape button, a chooser unchosen, a dialog after the clicks its step gives, by Cancel.
}  // namespace
}  // namespace vl::gui
