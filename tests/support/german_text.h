#pragma once
// Whether a text the user is shown still speaks German: a letter only German writes, or a word
// of the catalogue's German texts that none of its English texts holds. For the tests that run
// a flow in English.

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

// The words of the German texts that no English text uses.
inline const std::set<std::string>& german_words() {
    static const std::set<std::string> words = [] {
        std::set<std::string> english;
        for (const CatalogueEntry& entry : text_catalogue()) {
            for (std::string& word : words_of(entry.english)) {
                english.insert(std::move(word));
            }
        }
        std::set<std::string> german;
        for (const CatalogueEntry& entry : text_catalogue()) {
            for (std::string& word : words_of(entry.german)) {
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
