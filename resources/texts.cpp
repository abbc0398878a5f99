// The catalogue's table and the language of this run.

#include "resources/texts.h"

#include <array>
#include <atomic>

namespace vl {
namespace {

constexpr CatalogueEntry kEntries[] = {
#define VL_TEXT(name, german, english) {TextId::name, #name, german, english},
#include "resources/catalogue/all.def"
#undef VL_TEXT
};

// Entries stand at the position of their id, so a lookup is an index.
constexpr bool entries_in_id_order() {
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        if (static_cast<std::size_t>(kEntries[i].id) != i) {
            return false;
        }
    }
    return true;
}
static_assert(entries_in_id_order());

// Set once at the start by the front end, read by every text lookup, also from the simulator's
// and the serial port's threads.
std::atomic<Language> g_language{Language::German};

}  // namespace

std::span<const CatalogueEntry> text_catalogue() {
    return kEntries;
}

Language current_language() {
    return g_language.load(std::memory_order_relaxed);
}

void set_current_language(Language language) {
    g_language.store(language, std::memory_order_relaxed);
}

std::string_view text_in(Language language, TextId id) {
    const CatalogueEntry& entry = kEntries[static_cast<std::size_t>(id)];
    return language == Language::English ? entry.english : entry.german;
}

std::string_view text(TextId id) {
    return text_in(current_language(), id);
}

std::string_view in_current_language(std::string_view german, std::string_view english) {
    return current_language() == Language::English && !english.empty() ? english : german;
}

bool language_of_code(std::string_view code, Language& language) {
    if (code == "de") {
        language = Language::German;
        return true;
    }
    if (code == "en") {
        language = Language::English;
        return true;
    }
    return false;
}

std::string_view code_of(Language language) {
    return language == Language::English ? "en" : "de";
}

}  // namespace vl
