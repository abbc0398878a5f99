// The windows look tidy at an ordinary and a large font (as on a high-DPI screen), in German and
// in English: every text fits its control and no two controls overlap.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "gui/qt_dialog_window.h"
#include "resources/texts.h"

namespace vl::gui {
namespace {

// The width a control needs to show its whole text.
int needed_width(QWidget* widget) {
    // The casts pick the measure by widget type. For labels and buttons, Qt's own size hint
    // already includes the text in the widget's font.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->sizeHint().width();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->sizeHint().width();
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        // A group box is measured by its title alone plus 16 pixels, so a title 100 pixels wide
        // asks for 116.
        return group->fontMetrics().horizontalAdvance(group->title()) + 16;
    }
    // Other kinds, such as edit fields, need no particular width: with 0 the width check passes
    // and only their height counts.
    return 0;
}

TEST(Layout, TextsFitAndControlsDoNotOverlapAtOrdinaryAndLargeFonts) {
    // The application font is shared by the whole process, so it is kept here and put back after
    // the loops.
    const QFont original = QApplication::font();
    for (const auto& [language, point_size] :
         {std::pair{Language::German, 9}, std::pair{Language::German, 18},
          std::pair{Language::English, 9}, std::pair{Language::English, 18}}) {
        const LanguageScope scope(language);
        QFont font = original;
        font.setPointSize(point_size);
        // Set before the windows are built, because they take their font from the application.
        QApplication::setFont(font);
        for (int dialog_id : dialog_template_ids()) {
            const DialogTemplate& dialog = *find_dialog_template(dialog_id);
            QtDialogWindow window(dialog_id, nullptr);
            window.adjustSize();
            const std::vector<QWidget*>& built = window.control_widgets();
            // The loop pairs built[i] with controls[i], so a differing count must stop the test
            // before an index runs past the end.
            ASSERT_EQ(built.size(), dialog.controls.size()) << dialog_id;
            for (std::size_t i = 0; i < built.size(); ++i) {
                const ControlTemplate* control = &dialog.controls[i];
                QWidget* widget = built[i];
                if (!control->start.visible) {
                    continue;
                }
                SCOPED_TRACE(std::string(code_of(language)) + " " + std::to_string(point_size) +
                             "pt " + std::to_string(dialog_id) + " " +
                             widget->accessibleName().toStdString());
                EXPECT_GE(widget->width(), needed_width(widget)) << "too narrow";
                EXPECT_GE(widget->height(), widget->minimumSizeHint().height()) << "too low";
                // A group box frames other controls and overlaps them by design, so only its size
                // is checked.
                if (control->kind == ControlKind::GroupBox) {
                    continue;
                }
                // Starting at i + 1 compares each pair once. Rectangles that merely touch do not
                // intersect: 10 pixels wide at x 0 ends at 9, beside a neighbour at x 10.
                for (std::size_t j = i + 1; j < built.size(); ++j) {
                    const ControlTemplate& other = dialog.controls[j];
                    if (other.kind != ControlKind::GroupBox && other.start.visible) {
                        EXPECT_FALSE(widget->geometry().intersects(built[j]->geometry()))
                            << built[j]->accessibleName().toStdString();
                    }
                }
            }
        }
    }
    QApplication::setFont(original);
}

}  // namespace
}  // namespace vl::gui
