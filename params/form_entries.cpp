#include "params/form_entries.h"

#include <charconv>
#include <limits>
#include <string>

namespace vl {
namespace {

constexpr std::size_t kPulseTextChars = 9;
constexpr std::size_t kPulseNumberChars = 8;
constexpr std::size_t kIntegerChars = 3;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::size_t skip_blanks(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && is_blank(text[pos])) {
        ++pos;
    }
    return pos;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_sign(char c) {
    return c == '+' || c == '-';
}

}  // namespace

float parse_pulse_entry(std::string_view text) {
    std::string entry(text.substr(0, kPulseTextChars));
    if (const auto comma = entry.find(','); comma != std::string::npos) {
        entry[comma] = '.';
    }
    std::string_view number = std::string_view(entry).substr(skip_blanks(entry));
    number = number.substr(0, kPulseNumberChars);
    float sign = 1.0f;
    if (!number.empty() && is_sign(number.front())) {
        sign = number.front() == '-' ? -1.0f : 1.0f;
        number.remove_prefix(1);
    }
    // One sign only: "--1.9" is no number, not 1.9 (the parser below takes a '-' of its own).
    if (!number.empty() && is_sign(number.front())) {
        return 0.0f;
    }
    float value = 0.0f;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::invalid_argument) {
        return 0.0f;
    }
    if (result.ec == std::errc::result_out_of_range) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return sign * value;
}

std::optional<int> parse_number_entry(std::string_view text, std::size_t max_chars) {
    std::string_view field = text.substr(0, max_chars);
    field.remove_prefix(skip_blanks(field));
    field = field.substr(0, kIntegerChars);
    int sign = 1;
    if (!field.empty() && is_sign(field.front())) {
        sign = field.front() == '-' ? -1 : 1;
        field.remove_prefix(1);
    }
    int value = 0;
    std::size_t digits = 0;
    while (digits < field.size() && is_digit(field[digits])) {
        value = value * 10 + (field[digits] - '0');
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return sign * value;
}

}  // namespace vl
