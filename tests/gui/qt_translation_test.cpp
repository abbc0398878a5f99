// Qt's own texts read German once the program has loaded Qt's translation: the file chooser's
// labels and its standard buttons; in a run in English they stay Qt's own English.

#include "gui/qt_translation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace vl::gui {
namespace {

// Before the German test below: a translation, once installed, stays for the process.
TEST(QtTranslation, InARunInEnglishTheFileChooserReadsEnglish) {
    ASSERT_TRUE(load_qt_texts(*QCoreApplication::instance(), Language::English));
    QFileDialog chooser;
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    const auto* buttons = chooser.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

TEST(QtTranslation, TheFileChooserReadsGerman) {
    ASSERT_TRUE(load_german_qt_texts(*QCoreApplication::instance()));
    QFileDialog chooser;
    chooser.setOption(QFileDialog::DontUseNativeDialog);  // Qt's own, whatever the desktop
    QStringList labels;
    for (const QLabel* label : chooser.findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("Suchen in:"))) << labels.join('|').toStdString();
    const auto* buttons = chooser.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

}  // namespace
}  // namespace vl::gui
