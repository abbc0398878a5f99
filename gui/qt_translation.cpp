// Qt's German translation, from where Qt keeps its translations; Qt's own texts are English.

#include "gui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vl::gui {

bool load_german_qt_texts(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_de"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool load_qt_texts(QCoreApplication& application, Language language) {
    return language == Language::English || load_german_qt_texts(application);
}

}  // namespace vl::gui
