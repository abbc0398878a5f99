#include "params/form_entries.h"

#include <string>

#include "core/decimal_text.h"

namespace vl {
namespace {

constexpr std::size_t kPulseTextChars = 9;
constexpr std::size_t kPulseNumberChars = 8;
constexpr std::size_t kIntegerChars = 3;

}  // namespace

float parse_pulse_entry(std::string_view text) {
    std::string entry(text.substr(0, kPulseTextChars));
    if (const auto comma = entry.find(','); comma != std::string::npos) {
        entry[comma] = '.';
    }
    const DecimalFloat number = read_decimal_float(entry, kPulseNumberChars);
    // A text without a number reads as 0; "inf", "nan" and overflowing digits stay non-finite,
    // so that no range check accepts them.
    return number.kind == DecimalFloat::Kind::None ? 0.0f : number.value;
}

std::optional<int> parse_number_entry(std::string_view text, std::size_t max_chars) {
    return parse_decimal_int(text.substr(0, max_chars), kIntegerChars);
}

std::optional<int> parse_counter_entry(std::string_view text) {
    return parse_decimal_int(text, kIntegerChars);
}

}  // namespace vl
