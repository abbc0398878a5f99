#pragma once
// Messages with their facts: a text whose "{name}" marks stand for values known only when it is
// shown ("Am Port {port} antwortet kein Adapter."), kept whole in one place per subsystem.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace vl {

using TextFacts = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// text with every "{name}" replaced by its fact; a mark without a fact stays as it is.
std::string filled_text(std::string_view text, TextFacts facts);

}  // namespace vl
