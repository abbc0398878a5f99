// The text catalogue: every id has a German and an English text with the same placeholders, names
// are unique, the templates have both labels, and the language of the run picks the column.

#include "resources/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "resources/templates.h"

namespace vl {
namespace {

// The printf conversions of a text in their order ("%%" is none).
std::vector<std::string> printf_conversions(std::string_view text) {
    // The "%%" alternative has to stay, so that both signs are consumed together. Without it the
    // text "%% d" would match from its second percent sign as "% d", a conversion with the space
    // flag. The static object is compiled only once.
    static const std::regex kConversion(
        R"(%(%|[-+ #0]*(\*|[0-9]+)?(\.[0-9]+)?(hh|h|ll|l|z|j|t|L)?[diouxXeEfgGcsp]))");
    std::vector<std::string> found;
    // The regex iterators point into this copy, so it has to outlive the loop.
    const std::string subject(text);
    for (auto it = std::sregex_iterator(subject.begin(), subject.end(), kConversion);
         it != std::sregex_iterator(); ++it) {
        if (it->str() != "%%") {
            found.push_back(it->str());
        }
    }
    return found;
}

// The named slots of a text ("{file}"), sorted: their order may differ between the languages.
std::multiset<std::string> named_slots(std::string_view text) {
    static const std::regex kSlot(R"(\{[a-z_]+\})");
    // Repeats are kept: a slot used twice in one language and once in the other makes the sets
    // differ.
    std::multiset<std::string> found;
    const std::string subject(text);
    for (auto it = std::sregex_iterator(subject.begin(), subject.end(), kSlot);
         it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

TEST(TextCatalogue, EveryIdHasBothTextsWithTheSamePlaceholders) {
    std::set<std::string_view> names;
    for (const CatalogueEntry& entry : text_catalogue()) {
        SCOPED_TRACE(std::string(entry.name));
        // insert reports false in second when the name was already there.
        EXPECT_TRUE(names.insert(entry.name).second) << "the name is given twice";
        EXPECT_FALSE(entry.german.empty());
        EXPECT_FALSE(entry.english.empty());
        // Order counts here, since printf arguments are bound by position: "%s %d" against "%d %s"
        // fails although both hold the same conversions.
        EXPECT_EQ(printf_conversions(entry.german), printf_conversions(entry.english));
        EXPECT_EQ(named_slots(entry.german), named_slots(entry.english));
        // Looks the text up again through its id, so an entry whose id leads to another entry's
        // text is noticed.
        EXPECT_EQ(text_in(Language::German, entry.id), entry.german);
        EXPECT_EQ(text_in(Language::English, entry.id), entry.english);
        // These letters take two bytes each in UTF-8, so they are searched for as strings and not
        // as single characters.
        for (const std::string_view letter : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"}) {
            EXPECT_EQ(entry.english.find(letter), std::string_view::npos)
                << "the English text holds a letter only German writes";
        }
    }
}

TEST(TextCatalogue, PlaceholdersAreFoundAsTheCheckReadsThem) {
    // "%%" yields nothing, and the flag, width and precision stay part of each conversion found.
    EXPECT_EQ(printf_conversions("a %02X b %s c %% d %5.1f"),
              (std::vector<std::string>{"%02X", "%s", "%5.1f"}));
    EXPECT_EQ(named_slots("{file} and {version}, {file}"),
              (std::multiset<std::string>{"{file}", "{file}", "{version}"}));
}

TEST(TextCatalogue, TheLanguageOfTheRunPicksTheColumnAndAScopePutsItBack) {
    const CatalogueEntry& entry = text_catalogue().front();
    // With equal texts the checks below could not tell which column was picked.
    ASSERT_NE(entry.german, entry.english);
    // German is expected at the start, so a test that switches the language has to switch it back,
    // as the scope below does when its block ends.
    EXPECT_EQ(current_language(), Language::German);
    EXPECT_EQ(text(entry.id), entry.german);
    {
        LanguageScope english(Language::English);
        EXPECT_EQ(text(entry.id), entry.english);
        EXPECT_EQ(std::string_view(Text{entry.id}), entry.english);
        EXPECT_TRUE(std::string(entry.english) == Text{entry.id});
        EXPECT_FALSE(Text{entry.id} == entry.german);
        EXPECT_EQ(in_current_language("Lesen", "Read"), "Read");
        // An empty English text falls back to the German one.
        EXPECT_EQ(in_current_language("Varlo-Setup", ""), "Varlo-Setup");
    }
    EXPECT_EQ(current_language(), Language::German);
    EXPECT_EQ(in_current_language("Lesen", "Read"), "Lesen");
}

TEST(TextCatalogue, LanguageCodes) {
    struct Case {
        std::string_view code;
        bool known;
        Language language;
    };
    // Codes have to match exactly: capitals, a trailing blank, the full word and an empty code are
    // refused. The language in the refused rows is a filler that is not compared.
    for (const Case& c : {Case{"de", true, Language::German}, Case{"en", true, Language::English},
                          Case{"EN", false, {}}, Case{"", false, {}}, Case{"english", false, {}},
                          Case{"de ", false, {}}}) {
        SCOPED_TRACE(std::string(c.code));
        Language language = Language::German;
        ASSERT_EQ(language_of_code(c.code, language), c.known);
        if (c.known) {
            EXPECT_EQ(language, c.language);
            EXPECT_EQ(code_of(language), c.code);
        }
    }
}

// A control, menu item or caption with a German text has an English one beside it.
TEST(TextCatalogue, EveryTemplateTextHasAnEnglishOne) {
    for (const int dialog_id : dialog_template_ids()) {
        const DialogTemplate& dialog = *find_dialog_template(dialog_id);
        SCOPED_TRACE("dialog " + std::to_string(dialog_id));
        EXPECT_FALSE(dialog.english_caption.empty());
        for (const ControlTemplate& control : dialog.controls) {
            SCOPED_TRACE("control " + std::to_string(control.id));
            // A control may have no text at all, but not a text in only one language.
            EXPECT_EQ(control.german.empty(), control.english.empty());
        }
    }
    const MenuTemplate& menu = *find_menu_template(156);
    for (const MenuEntryTemplate& entry : menu.entries) {
        EXPECT_FALSE(entry.english.empty()) << entry.german;
        for (const MenuItemTemplate& item : entry.items) {
            EXPECT_FALSE(item.english.empty()) << item.german;
        }
    }
}

}  // namespace
}  // namespace vl
