#pragma once
// How the text of a main-form field is read as a number: the pulse fields as decimal entries
// that may use a comma, the number and counter fields as short decimal integers.

#include <cstddef>
#include <optional>
#include <string_view>

namespace vl {

// A pulse field: its first 9 characters, the first comma taken as a decimal point, leading
// blanks skipped, then a float of at most 8 characters. A text without a number gives 0;
// a number too large or too small for a float gives NaN, which no range accepts.
float parse_pulse_entry(std::string_view text);

// A number field: its first max_chars characters, leading blanks skipped, then a decimal integer
// of at most 3 characters (sign included). Nothing when no digit is there.
std::optional<int> parse_number_entry(std::string_view text, std::size_t max_chars);

// A counter field, read as "%3d" reads it: leading blanks skipped, then a decimal integer of at
// most 3 characters (sign included). The field is not cut first: a Read shows " 2", and a
// user who types "00" behind it means 200, not the 20 of its first three characters.
std::optional<int> parse_counter_entry(std::string_view text);

}  // namespace vl
