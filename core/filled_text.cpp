#include "core/filled_text.h"

namespace vl {

std::string filled_text(std::string_view text, TextFacts facts) {
    std::string result(text);
    for (const auto& [name, value] : facts) {
        const std::string mark = "{" + std::string(name) + "}";
        // Searched on after the value put in, so that a value holding a mark is left alone.
        for (std::size_t at = result.find(mark); at != std::string::npos;
             at = result.find(mark, at + value.size())) {
            result.replace(at, mark.size(), value);
        }
    }
    return result;
}

}  // namespace vl
