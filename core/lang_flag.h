#pragma once
// The value of --lang on a command line, found before the rest of it is parsed: the language
// has to be known before the help or any message is made.

#include <optional>
#include <span>
#include <string>

namespace vl {

// The value of the first "--lang VALUE" or "--lang=VALUE" before a "--" that ends the options;
// nothing when there is none, or when --lang stands last without a value (the parser of the
// whole command line then says what is missing).
std::optional<std::string> lang_flag(std::span<const std::string> args);

}  // namespace vl
