#pragma once
// The catalogue of every text the user sees, German and English side by side, each keyed by an
// id; and the language this run of the program speaks. German is the program's own language and
// the default; English stands beside it. Texts that have always been English (the captions
// "Warning!", "ERROR!", the "file error" messages) are the same in both columns.
//
// The entries live in the section files under resources/catalogue/, one per subsystem, as
//   VL_TEXT(Name, "German", "English")
// A text with placeholders carries the same ones in both columns: printf conversions ("%02X",
// "%s") in the same order, or named slots ("{file}") in any order.

#include <span>
#include <string>
#include <string_view>

namespace vl {

enum class Language : unsigned char { German, English };

enum class TextId : unsigned short {
#define VL_TEXT(name, german, english) name,
#include "resources/catalogue/all.def"
#undef VL_TEXT
};

struct CatalogueEntry {
    TextId id;
    std::string_view name;
    std::string_view german;
    std::string_view english;
};

// Every entry, in the order of the section files.
std::span<const CatalogueEntry> text_catalogue();

// The language of this run: German until the front end chooses (at its start, before any window
// or message).
Language current_language();
void set_current_language(Language language);

// The text in the language of this run, or in the one given. Each is a literal, so the view ends
// in a '\0' and a printf format may be passed as .data().
std::string_view text(TextId id);
std::string_view text_in(Language language, TextId id);

// The one of a German and English pair (a template's labels) for the language of this run. An
// empty English text falls back to the German one.
std::string_view in_current_language(std::string_view german, std::string_view english);

// A catalogue text where a subsystem names it as a constant: it stands where a std::string_view
// stood and reads the language of this run each time it is used.
struct Text {
    TextId id;
    operator std::string_view() const { return text(id); }
    const char* c_str() const { return text(id).data(); }
    std::string str() const { return std::string(text(id)); }
    // Compares with a text as shown (std::string and std::string_view on either side).
    friend bool operator==(const Text& catalogued, std::string_view shown) {
        return std::string_view(catalogued) == shown;
    }
};

inline std::string operator+(std::string left, Text right) {
    return left.append(std::string_view(right));
}
inline std::string operator+(Text left, std::string_view right) {
    return left.str().append(right);
}

// "de" and "en" (the codes of --lang, VLSETUP_LANG and the settings file).
bool language_of_code(std::string_view code, Language& language);
std::string_view code_of(Language language);

// Sets the language of this run for the life of the object and puts the one before back after:
// for a test or a command that speaks another language for a while.
class LanguageScope {
  public:
    explicit LanguageScope(Language language) : before_(current_language()) {
        set_current_language(language);
    }
    ~LanguageScope() { set_current_language(before_); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

  private:
    Language before_;
};

}  // namespace vl
