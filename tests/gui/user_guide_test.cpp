// The user guide opened from the Help menu: the one in the language of the run, the German one
// where only that lies there.

#include "gui/user_guide.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace vl::gui {
namespace {

TEST(UserGuide, InTheLanguageOfTheRunOrTheGermanOneWhereOnlyThatIsThere) {
    struct Case {
        std::vector<const char*> present;
        Language language;
        const char* opened;
    };
    const Case cases[] = {
        {{"anleitung.html", "guide.html"}, Language::German, "anleitung.html"},
        {{"anleitung.html", "guide.html"}, Language::English, "guide.html"},
        {{"anleitung.html"}, Language::English, "anleitung.html"},
        {{"guide.html"}, Language::German, "anleitung.html"},  // greyed: no German guide
        {{}, Language::English, "guide.html"},                 // greyed: no guide at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opened) + " of " + std::to_string(c.present.size()));
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        for (const char* name : c.present) {
            QFile file(directory.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(user_guide_in(directory.path().toStdString(), c.language),
                  directory.filePath(QLatin1String(c.opened)).toStdString());
    }
}

}  // namespace
}  // namespace vl::gui
