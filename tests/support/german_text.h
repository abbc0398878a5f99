#pragma once
// Whether a text the user is shown still speaks German: a letter only German writes, or a word
// of the catalogue's or the templates' German texts that none of their English texts holds. For
// the tests that run a flow in English.

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "resources/ids.h"
#include "resources/templates.h"
#include "resources/texts.h"

namespace vl::test {

namespace detail {

// The words of a text, lower case: runs of letters (any byte of a UTF-8 sequence counts as
// one), so "Abhilfe:" and "{device}" give "abhilfe" and "device".
inline std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte) != 0 || byte >= 0x80) {
            word += static_cast<char>(std::tolower(byte));
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

struct TextPair {
    std::string_view german;
    std::string_view english;
};

// Every German text with its English one: the catalogue's, and the templates' captions,
// controls and menu texts.
inline std::vector<TextPair> all_text_pairs() {
    std::vector<TextPair> pairs;
    for (const CatalogueEntry& entry : text_catalogue()) {
        pairs.push_back({entry.german, entry.english});
    }
    for (const int dialog_id : dialog_template_ids()) {
        const DialogTemplate& dialog = *find_dialog_template(dialog_id);
        pairs.push_back({dialog.caption, dialog.english_caption});
        for (const ControlTemplate& control : dialog.controls) {
            pairs.push_back({control.german, control.english});
        }
    }
    for (const MenuEntryTemplate& entry : find_menu_template(ids::kMainMenu)->entries) {
        pairs.push_back({entry.german, entry.english});
        for (const MenuItemTemplate& item : entry.items) {
            pairs.push_back({item.german, item.english});
        }
    }
    return pairs;
}

// The words of the German texts that no English text uses.
inline const std::set<std::string>& german_words() {
    static const std::set<std::string> words = [] {
        const std::vector<TextPair> pairs = all_text_pairs();
        std::set<std::string> english;
        for (const TextPair& pair : pairs) {
            for (std::string& word : words_of(pair.english)) {
                english.insert(std::move(word));
            }
        }
        std::set<std::string> german;
        for (const TextPair& pair : pairs) {
            for (std::string& word : words_of(pair.german)) {
                if (!english.contains(word)) {
                    german.insert(std::move(word));
                }
            }
        }
        return german;
    }();
    return words;
}

}  // namespace detail

// The first German found in shown: an umlaut or ß, or a German word of the catalogue; "" when
// the text holds none.
inline std::string german_in(std::string_view shown) {
    for (std::string_view letter : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"}) {
        if (shown.find(letter) != std::string_view::npos) {
            return std::string(letter);
        }
    }
    for (const std::string& word : detail::words_of(shown)) {
        if (detail::german_words().contains(word)) {
            return word;
        }
    }
    return {};
}

}  // namespace vl::test
