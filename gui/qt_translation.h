#pragma once
// Qt's own texts (the file chooser, standard buttons, the edit menu of a text field) in German,
// as every text of the program is.

class QCoreApplication;

namespace vl::gui {

// Loads Qt's German translation of its base texts into the application. False when it is not
// installed (Debian's qt6-translations-l10n): Qt then shows its texts in English.
[[nodiscard]] bool load_german_qt_texts(QCoreApplication& application);

}  // namespace vl::gui
