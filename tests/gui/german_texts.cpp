// The German a window shows: the German texts of the catalogue and the templates made into
// patterns, and every text a window and its widgets show read out.

#include "tests/gui/german_texts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QValueAxis>
#include <string>
#include <vector>

#include "gui/qt_plot_view.h"
#include "resources/templates.h"
#include "resources/texts.h"

namespace vl::gui::testing {
namespace {

QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every German text of the catalogue and the templates beside its English one.
std::vector<std::pair<QString, QString>> german_and_english_texts() {
    std::vector<std::pair<QString, QString>> texts;
    auto add = [&texts](std::string_view german, std::string_view english) {
        texts.emplace_back(to_qt(german), to_qt(english));
    };
    for (const CatalogueEntry& entry : text_catalogue()) {
        add(entry.german, entry.english);
    }
    for (int dialog_id : dialog_template_ids()) {
        const DialogTemplate& dialog = *find_dialog_template(dialog_id);
        add(dialog.caption, dialog.english_caption);
        for (const ControlTemplate& control : dialog.controls) {
            add(control.german, control.english);
        }
        if (const MenuTemplate* menu = find_menu_template(dialog.menu_id)) {
            for (const MenuEntryTemplate& entry : menu->entries) {
                add(entry.german, entry.english);
                for (const MenuItemTemplate& item : entry.items) {
                    add(item.german, item.english);
                }
            }
        }
    }
    return texts;
}

// What makes a shown text German: the whole of it (or of one of its lines) reads as a German text
// with its placeholders standing for anything, or it holds a German part of a few words that no
// English text holds, or a letter only German writes.
// Texts are compared with their blanks and line breaks as one blank: a name for a screen reader
// puts a label's lines on one.
class GermanTexts {
  public:
    GermanTexts() {
        const auto texts = german_and_english_texts();
        QStringList& english = english_;
        for (const auto& [german, in_english] : texts) {
            english << in_english.simplified();
        }
        auto in_english = [&english](const QString& part) {
            return std::any_of(english.begin(), english.end(),
                               [&part](const QString& text) { return text.contains(part); });
        };
        static const QRegularExpression kPlaceholder(QStringLiteral(
            R"(%[-+ #0]*(\*|[0-9]+)?(\.[0-9]+)?(hh|h|ll|l|z|j|t|L)?[diouxXeEfgGcsp]|\{[a-z_]+\})"));
        static const QRegularExpression kLetter(QStringLiteral("[A-Za-z]"));
        for (const auto& [german_text, english_text] : texts) {
            const QString german = german_text.simplified();
            if (german.isEmpty() || german == english_text.simplified() ||
                english.contains(german)) {
                continue;  // an English window may show it as it is
            }
            const QStringList parts = german.split(kPlaceholder);
            QStringList pattern;
            for (const QString& part : parts) {
                pattern << QRegularExpression::escape(part.trimmed());
                if (part.trimmed().size() >= kShortestPart && part.contains(kLetter) &&
                    !in_english(part.trimmed())) {
                    parts_ << part.trimmed();
                }
            }
            if (parts.join(QString()).contains(kLetter)) {
                wholes_.push_back({german, QRegularExpression(QRegularExpression::anchoredPattern(
                                               pattern.join(QStringLiteral(".*"))))});
            }
        }
    }

    // The German text found in `shown`, empty for none.
    QString found_in(const QString& shown) const {
        static const QRegularExpression kGermanLetter(QStringLiteral("[äöüÄÖÜß]"));
        if (shown.contains(kGermanLetter)) {
            return QStringLiteral("a German letter");
        }
        if (english_.contains(shown.simplified())) {
            return {};  // an English text of the catalogue or the templates as it stands
        }
        if (const QRegularExpressionMatch word = german_word().match(shown); word.hasMatch()) {
            return word.captured();
        }
        QStringList pieces = shown.split(QLatin1Char('\n'));
        pieces << shown;
        for (const QString& piece : pieces) {
            const QString text = piece.simplified();
            for (const auto& [german, pattern] : wholes_) {
                if (!text.isEmpty() && pattern.match(text).hasMatch()) {
                    return german;
                }
            }
        }
        for (const QString& part : parts_) {
            if (shown.simplified().contains(part)) {
                return part;
            }
        }
        return {};
    }

  private:
    // Words of the glossary and others that only German uses: they find German that no
    // catalogue entry holds.
    static const QRegularExpression& german_word() {
        static const QRegularExpression kWords(
            QStringLiteral(
                R"(\b(und|oder|nicht|kein|keine|der|des|ist|mit|zum|wie|Drehzahl|U/min|Zeit|Datei|)"
                R"(Fehler|Regler|Messung|Werte|Sek\.|Parametersatz|Anschluss|Sperrfunktionen|Polzahl|)"
                R"(speichern|laden))"
                R"((?=\W|$))"),
            QRegularExpression::CaseInsensitiveOption);
        return kWords;
    }
    // Shorter parts ("an", "aus") are words in English texts too.
    static constexpr qsizetype kShortestPart = 6;
    QStringList english_;
    std::vector<std::pair<QString, QRegularExpression>> wholes_;
    QStringList parts_;
};

const GermanTexts& german_texts() {
    static const GermanTexts texts;
    return texts;
}

// A text a window shows, and where.
struct Shown {
    QString where;
    QString text;
};

void add_menu(const QString& where, const QList<QAction*>& actions, std::vector<Shown>& shown) {
    for (QAction* action : actions) {
        shown.push_back({where + "/action", action->text()});
        shown.push_back({where + "/action tip", action->toolTip()});
        shown.push_back({where + "/action status tip", action->statusTip()});
        if (QMenu* menu = action->menu()) {
            shown.push_back({where + "/menu", menu->title()});
            add_menu(where + "/" + menu->title(), menu->actions(), shown);
        }
    }
}

void add_plot(const QString& where, QtPlotView* plot, std::vector<Shown>& shown) {
    QChart* chart = plot->chart();
    shown.push_back({where + "/chart title", chart->title()});
    for (QAbstractAxis* axis : chart->axes()) {
        shown.push_back({where + "/axis", axis->titleText()});
    }
    for (QAbstractSeries* series : chart->series()) {
        shown.push_back({where + "/curve", series->name()});
    }
}

// The texts of one widget of its own kind, beside those every widget has.
void add_own_texts(const QString& where, QWidget* widget, std::vector<Shown>& shown) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        shown.push_back({where, button->text()});
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        shown.push_back({where, label->text()});
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        shown.push_back({where, group->title()});
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        shown.push_back({where, edit->text()});
        shown.push_back({where + " placeholder", edit->placeholderText()});
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < list->count(); ++i) {
            shown.push_back({where + " entry", list->itemText(i)});
        }
        shown.push_back({where, list->currentText()});
    } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
        add_menu(where, bar->actions(), shown);
    } else if (auto* plot = qobject_cast<QtPlotView*>(widget)) {
        add_plot(where, plot, shown);
    } else if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        shown.push_back({where + " text", box->text()});
        shown.push_back({where + " detail", box->informativeText()});
    } else if (auto* chooser = qobject_cast<QFileDialog*>(widget)) {
        for (const QString& filter : chooser->nameFilters()) {
            shown.push_back({where + " filter", filter});
        }
    }
}

void add_accessible(const QString& where, QAccessibleInterface* node, std::vector<Shown>& shown) {
    if (node == nullptr) {
        return;
    }
    for (QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Help}) {
        shown.push_back({where + " (screen reader)", node->text(kind)});
    }
    for (int i = 0; i < node->childCount(); ++i) {
        add_accessible(where, node->child(i), shown);
    }
}

// Everything a window and its widgets show or tell a screen reader. Qt's own file chooser is
// read only for what the program gives it (title and filters): its own labels are Qt's.
std::vector<Shown> shown_texts(QWidget* window, const QString& scene) {
    std::vector<Shown> shown;
    const bool chooser = qobject_cast<QFileDialog*>(window) != nullptr;
    QList<QWidget*> widgets{window};
    if (!chooser) {
        widgets += window->findChildren<QWidget*>();
        add_accessible(scene, QAccessible::queryAccessibleInterface(window), shown);
    }
    for (QWidget* widget : widgets) {
        const QString where =
            scene + ": " + widget->metaObject()->className() + " " + widget->objectName();
        shown.push_back({where + " title", widget->windowTitle()});
        shown.push_back({where + " name", widget->accessibleName()});
        shown.push_back({where + " description", widget->accessibleDescription()});
        shown.push_back({where + " tip", widget->toolTip()});
        shown.push_back({where + " status tip", widget->statusTip()});
        shown.push_back({where + " what's this", widget->whatsThis()});
        add_own_texts(where, widget, shown);
    }
    return shown;
}

}  // namespace

QStringList german_in(QWidget* window, const QString& scene) {
    QStringList found;
    for (const Shown& s : shown_texts(window, scene)) {
        if (const QString german = german_texts().found_in(s.text); !german.isEmpty()) {
            found << s.where + ": \"" + s.text + "\" (German: " + german + ")";
        }
    }
    found.removeDuplicates();
    return found;
}

}  // namespace vl::gui::testing
