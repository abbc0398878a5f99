#pragma once
// Which of the texts a command showed are German, for the tests that run it in English: a text
// (or one of its lines) that is the German text of a catalogue entry whose English differs, or
// starts as such a text does before its first placeholder, or holds a letter only German has.

#include <string>
#include <string_view>
#include <vector>

#include "resources/texts.h"

namespace vl::test {

// The part of a catalogue text before its first "{slot}" or printf conversion.
inline std::string_view fixed_start(std::string_view text) {
    return text.substr(0, text.find_first_of("{%"));
}

inline bool german_line(std::string_view line) {
    for (std::string_view letter : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"}) {
        if (line.find(letter) != std::string_view::npos) {
            return true;
        }
    }
    for (const CatalogueEntry& entry : text_catalogue()) {
        if (entry.german == entry.english) {
            continue;
        }
        const std::string_view start = fixed_start(entry.german);
        if (start.size() == entry.german.size()) {
            if (line == entry.german) {
                return true;
            }
        } else if (start.size() >= 3 && start != fixed_start(entry.english) &&
                   line.starts_with(start)) {
            return true;
        }
    }
    return false;
}

inline bool looks_german(std::string_view text) {
    if (german_line(text)) {
        return true;
    }
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        if (german_line(text.substr(begin, end - begin))) {
            return true;
        }
        begin = end + 1;
    }
    return false;
}

// The texts among shown that look German, for a failure to name them.
inline std::vector<std::string> german_among(const std::vector<std::string>& shown) {
    std::vector<std::string> german;
    for (const std::string& text : shown) {
        if (looks_german(text)) {
            german.push_back(text);
        }
    }
    return german;
}

}  // namespace vl::test
