#pragma once
// What counts as German in a window shown in English, and what a window shows: for the tests
// that build the Qt windows in English and find no German in them. German is any German text of
// the catalogue or the templates that differs from its English one (its placeholders standing
// for anything), a German part of it that no English text holds, a word only German uses, or a
// letter only German writes.

#include <QString>
#include <QStringList>

class QWidget;

namespace vl::gui::testing {

// "where: text (German: ...)" for each German text the window or box shows: every widget's
// text, title, name and description for a screen reader, tool tip and menu, a list's entries and
// a plot's axes and curves. Of Qt's own file chooser only what the program gives it (title and
// filters): the rest is Qt's.
QStringList german_in(QWidget* window, const QString& scene);

}  // namespace vl::gui::testing
