#pragma once
// Qt's own texts (the file chooser, standard buttons, the edit menu of a text field) in the
// language of the run: German through Qt's German translation, English as Qt has them.

#include "resources/texts.h"

class QCoreApplication;

namespace vl::gui {

// Loads Qt's German translation of its base texts into the application. False when it is not
// installed (Debian's qt6-translations-l10n): Qt then shows its texts in English.
[[nodiscard]] bool load_german_qt_texts(QCoreApplication& application);

// Qt's texts for a run in language: the German translation for German (false when it is not
// installed), nothing for English, which are Qt's own texts.
[[nodiscard]] bool load_qt_texts(QCoreApplication& application, Language language);

}  // namespace vl::gui
