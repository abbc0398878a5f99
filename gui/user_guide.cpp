#include "gui/user_guide.h"

#include <QCoreApplication>
#include <QDir>

namespace vl::gui {

std::string user_guide_path() {
    const QDir program(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(program.filePath(QStringLiteral("../share/vlsetup/anleitung.html")))
        .toStdString();
}

}  // namespace vl::gui
