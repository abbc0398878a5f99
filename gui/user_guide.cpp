/*
 * Builds the path of the HTML guide for a language. user_guide_path supplies the shared directory
 * beside the program and the run's language; user_guide_in picks the file name there and looks at
 * the disk only to let an English run fall back to the German guide.
 */
#include "gui/user_guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vl::gui {
namespace {

constexpr const char* kGermanGuide = "anleitung.html";
constexpr const char* kEnglishGuide = "guide.html";

}  // namespace

std::string user_guide_in(const std::string& directory, Language language) {
    const QDir guides(QString::fromStdString(directory));
    const QString german = guides.filePath(QLatin1String(kGermanGuide));
    const QString english = guides.filePath(QLatin1String(kEnglishGuide));
    // With neither file there this is false, so an English run still gets the path of guide.html
    // and a caller cannot take the result as proof that the file exists.
    const bool only_german = !QFileInfo(english).isFile() && QFileInfo(german).isFile();
    const QString guide = language == Language::English && !only_german ? english : german;
    // Resolves the ".." from user_guide_path: /opt/bin/../share/vlsetup/guide.html becomes
    // /opt/share/vlsetup/guide.html.
    return QDir::cleanPath(guide).toStdString();
}

std::string user_guide_path() {
    const QDir program(QCoreApplication::applicationDirPath());
    return user_guide_in(program.filePath(QStringLiteral("../share/vlsetup")).toStdString(),
                         current_language());
}

}  // namespace vl::gui
