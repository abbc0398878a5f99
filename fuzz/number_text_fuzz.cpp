// Fuzz target: the number texts the program reads from its form fields and its settings file
// (params/form_entries.h, core/decimal_text.h), and the ratio text it writes.
//
// Input: byte 0 picks the field widths (low nibble: the decimal field width 1 to 16; high
// nibble: how many characters of a number field are looked at, 0 to 15), bytes 1 to 4 are a
// float's bits for the writer, the rest is the text.
//
// The readers promise C-style field reading: only the first characters count, a number has to
// start like one, an overlong or unrepresentable number is refused (NaN for a pulse, nothing
// for the settings readers). A pulse entry and the settings reader take the same float syntax
// apart from the comma, so their results are compared; so are the number entry and the
// settings integer reader.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/decimal_text.h"
#include "fuzz/fuzz_check.h"
#include "params/form_entries.h"

namespace vl::fuzz {
namespace {

constexpr std::size_t kPulseTextChars = 9;
constexpr std::size_t kPulseNumberChars = 8;
constexpr std::size_t kEntryIntegerChars = 3;
// The widest integer field whose every value fits 32 bits (sign and 8 digits, or 9 digits).
// Wider fields wrap around in parse_decimal_int; no caller asks for more than 8 characters.
constexpr std::size_t kInt32Digits = 9;

bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The text after leading white space, cut to width.
std::string_view field_of(std::string_view text, std::size_t width) {
    std::size_t at = 0;
    while (at < text.size() && is_white(text[at])) {
        ++at;
    }
    return text.substr(at, width);
}

bool is_sign(char c) {
    return c == '+' || c == '-';
}

// [sign] digit ...
bool starts_like_integer(std::string_view field) {
    const std::size_t at = !field.empty() && is_sign(field[0]) ? 1 : 0;
    return at < field.size() && is_digit(field[at]);
}

// [sign] digit ... or [sign] . digit ...
bool starts_like_decimal(std::string_view field) {
    std::size_t at = !field.empty() && is_sign(field[0]) ? 1 : 0;
    if (at < field.size() && field[at] == '.') {
        ++at;
    }
    return at < field.size() && is_digit(field[at]);
}

// The whole field is [sign] digits.
bool is_plain_integer(std::string_view field) {
    const std::size_t at = !field.empty() && is_sign(field[0]) ? 1 : 0;
    if (at == field.size()) {
        return false;
    }
    for (std::size_t i = at; i < field.size(); ++i) {
        if (!is_digit(field[i])) {
            return false;
        }
    }
    return true;
}

// The decimal text of the integer a [sign] digits prefix denotes: sign, no leading zeros.
std::string integer_text_of(std::string_view field) {
    const bool negative = field[0] == '-';
    std::size_t at = is_sign(field[0]) ? 1 : 0;
    std::string digits;
    while (at < field.size() && is_digit(field[at])) {
        digits.push_back(field[at++]);
    }
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.empty()) {
        return "0";
    }
    return negative ? "-" + digits : digits;
}

bool same_float(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

std::string shown(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// The pulse entry as the field it reads: 9 characters, first comma as point, blanks skipped,
// 8 characters.
std::string pulse_field(std::string_view text) {
    std::string entry(text.substr(0, kPulseTextChars));
    if (const std::size_t comma = entry.find(','); comma != std::string::npos) {
        entry[comma] = '.';
    }
    return std::string(field_of(entry, kPulseNumberChars));
}

void check_pulse(std::string_view text) {
    const float value = parse_pulse_entry(text);
    require(same_float(value, parse_pulse_entry(text.substr(0, kPulseTextChars))),
            "a pulse entry reads only its first 9 characters");
    if (const std::size_t comma = text.find(','); comma < kPulseTextChars) {
        std::string with_point(text);
        with_point[comma] = '.';
        require(same_float(value, parse_pulse_entry(with_point)),
                "the first comma of a pulse entry is a decimal point");
    }
    const std::string field = pulse_field(text);
    if (std::isfinite(value) && value != 0.0f) {
        require(starts_like_decimal(field), "a pulse entry is a number only where one starts",
                "'" + field + "' read as " + shown(value));
    }
    // The settings reader takes the same float syntax; where it finds a number, so does the
    // pulse entry, and the same one.
    const std::optional<float> decimal = parse_decimal_float(field, kPulseNumberChars);
    if (decimal) {
        require(same_float(value, *decimal), "a pulse entry reads the number a float field reads",
                "'" + field + "': pulse " + shown(value) + ", field " + shown(*decimal));
    } else if (std::isfinite(value) && value != 0.0f) {
        require(false, "a pulse entry reads a number only where a float field finds one",
                "'" + field + "' read as " + shown(value));
    }
}

void check_decimal_float(std::string_view text, std::size_t width) {
    const std::optional<float> value = parse_decimal_float(text, width);
    const std::string_view field = field_of(text, width);
    require(value == parse_decimal_float(field, width) ||
                (value && std::isnan(*value) && std::isnan(*parse_decimal_float(field, width))),
            "a float field reads only its width after white space");
    if (!value) {
        return;
    }
    require(std::isfinite(*value), "a float field reads only finite numbers", shown(*value));
    require(starts_like_decimal(field), "a float field is a number only where one starts",
            std::string(field));
    if (is_plain_integer(field)) {
        const std::optional<int32_t> integer = parse_decimal_int(field, width);
        require(integer.has_value(), "plain digits read as an integer too", std::string(field));
        float expected = 0.0f;
        const std::string digits = integer_text_of(field);
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        require(*value == expected, "plain digits read as the same number either way",
                std::string(field) + ": " + shown(*value));
    }
}

void check_decimal_int(std::string_view text, std::size_t width) {
    const std::optional<int32_t> value = parse_decimal_int(text, width);
    const std::string_view field = field_of(text, width);
    require(value == parse_decimal_int(field, width),
            "an integer field reads only its width after white space");
    require(value.has_value() == starts_like_integer(field),
            "an integer field reads a number exactly where one starts", std::string(field));
    if (value) {
        require(std::to_string(*value) == integer_text_of(field),
                "an integer field reads the number its digits denote",
                std::string(field) + " read as " + std::to_string(*value));
    }
}

void check_number_entry(std::string_view text, std::size_t max_chars) {
    const std::optional<int> value = parse_number_entry(text, max_chars);
    require(value == parse_number_entry(text.substr(0, max_chars), max_chars),
            "a number entry reads only its first characters");
    if (value) {
        require(*value >= -99 && *value <= 999, "a number entry has at most 3 characters",
                std::to_string(*value));
    }
    const std::optional<int32_t> field_value =
        parse_decimal_int(text.substr(0, max_chars), kEntryIntegerChars);
    require(value == field_value, "a number entry reads as a 3-character integer field",
            std::string(text.substr(0, max_chars)));
}

void check_ratio_text(float value) {
    const std::string text = format_two_decimals(value);
    const std::optional<float> back = parse_decimal_float(text, text.size());
    if (!std::isfinite(value)) {
        require(!back.has_value(), "a ratio that is not a number writes no number", text);
        return;
    }
    const std::size_t point = text.find('.');
    const std::size_t digits_from = text[0] == '-' ? 1 : 0;
    require(point != std::string::npos && point > digits_from && point + 3 == text.size(),
            "a ratio is written with digits, a point and two decimals", text);
    require(back.has_value(), "a written ratio reads back", text);
    const double error = std::fabs(static_cast<double>(*back) - static_cast<double>(value));
    const double allowed = 0.005 + 1e-6 * std::fabs(static_cast<double>(value));
    require(error <= allowed, "a written ratio reads back within half a hundredth",
            shown(value) + " -> " + text);
}

}  // namespace
}  // namespace vl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vl::fuzz;
    if (size < 5) {
        return 0;
    }
    const std::size_t width = static_cast<std::size_t>(data[0] & 0x0F) + 1;
    const std::size_t max_chars = static_cast<std::size_t>(data[0] >> 4);
    float ratio = 0.0f;
    std::memcpy(&ratio, data + 1, sizeof ratio);
    const std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);

    check_pulse(text);
    check_decimal_float(text, width);
    check_decimal_float(text, vl::kNumberFieldWidth);
    check_decimal_int(text, std::min(width, kInt32Digits));
    check_decimal_int(text, vl::kNumberFieldWidth);
    check_number_entry(text, max_chars);
    check_ratio_text(ratio);
    return 0;
}
