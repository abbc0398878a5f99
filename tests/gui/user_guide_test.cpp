// The user guide opened from the Help menu: the one in the language of the run, the German one
// where only that lies there; and each guide names the menus and controls as the window in its
// language shows them.

#include "gui/user_guide.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>
#include <string>
#include <vector>

#include "resources/templates.h"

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

// Every label, caption and menu text a window shows in the language of the run.
std::set<QString> shown_labels() {
    std::set<QString> labels;
    auto add = [&labels](std::string_view text) {
        labels.insert(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    for (int dialog_id : dialog_template_ids()) {
        const DialogTemplate& dialog = *find_dialog_template(dialog_id);
        add(shown_caption(dialog));
        for (const ControlTemplate& control : dialog.controls) {
            add(shown_text(control));
        }
        if (const MenuTemplate* menu = find_menu_template(dialog.menu_id)) {
            for (const MenuEntryTemplate& entry : menu->entries) {
                add(shown_text(entry));
                for (const MenuItemTemplate& item : entry.items) {
                    add(shown_text(item));
                }
            }
        }
    }
    return labels;
}

// A guide sets in bold only what the user finds in a window, a menu path as "Menu → Item": each
// of them reads as the window in the guide's language shows it.
TEST(UserGuide, NamesTheMenusAndControlsAsTheWindowShowsThem) {
    for (const auto& [name, language] :
         {std::pair{"anleitung.md", Language::German}, std::pair{"guide.md", Language::English}}) {
        SCOPED_TRACE(name);
        const LanguageScope scope(language);
        QFile file(QStringLiteral(VL_GUIDE_DIR "/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString guide = QString::fromUtf8(file.readAll());
        const std::set<QString> labels = shown_labels();
        static const QRegularExpression kBold(QStringLiteral(R"(\*\*(.+?)\*\*)"),
                                              QRegularExpression::DotMatchesEverythingOption);
        int named = 0;
        for (const QRegularExpressionMatch& bold : kBold.globalMatch(guide)) {
            for (const QString& part : bold.captured(1).simplified().split(QStringLiteral(" → "))) {
                EXPECT_TRUE(labels.count(part) == 1) << part.toStdString();
                ++named;
            }
        }
        EXPECT_GE(named, 20);  // the guide walks through the windows
    }
}

}  // namespace
}  // namespace vl::gui
