#include "core/filled_text.h"

namespace vl {
namespace {

const std::string_view* fact_named(std::string_view name, TextFacts facts) {
    for (const auto& fact : facts) {
        if (fact.first == name) {
            return &fact.second;
        }
    }
    return nullptr;
}

}  // namespace

std::string filled_text(std::string_view text, TextFacts facts) {
    // One pass over the text: a value put in is never searched, so a value holding a mark (its
    // own or another fact's, as a file name may) is left as it is.
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t open = text.find('{'); open != std::string_view::npos;
         open = text.find('{', from)) {
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view* value = fact_named(text.substr(open + 1, close - open - 1), facts);
        // A brace that opens no known mark stays as it is; a mark may start at the next brace.
        const std::size_t end = value != nullptr ? close + 1 : open + 1;
        result.append(text.substr(from, open - from));
        result.append(value != nullptr ? *value : text.substr(open, 1));
        from = end;
    }
    result.append(text.substr(from));
    return result;
}

}  // namespace vl
