#include "core/decimal_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace vl {
namespace {

bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The text after leading white space, cut to width characters.
std::string_view number_field(std::string_view text, std::size_t width) {
    std::size_t start = 0;
    while (start < text.size() && is_white(text[start])) {
        ++start;
    }
    return text.substr(start, width);
}

std::size_t skip_digits(std::string_view field, std::size_t at) {
    while (at < field.size() && is_digit(field[at])) {
        ++at;
    }
    return at;
}

std::size_t skip_sign(std::string_view field, std::size_t at) {
    return at < field.size() && (field[at] == '+' || field[at] == '-') ? at + 1 : at;
}

// "inf" or "nan" at the start of the field after its sign, in any case.
bool starts_with_word(std::string_view field, std::size_t at, std::string_view word) {
    if (field.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = field[at + i];
        if ((c | 0x20) != word[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<int32_t> parse_decimal_int(std::string_view text, std::size_t width) {
    const std::string_view field = number_field(text, width);
    const std::size_t digits_start = skip_sign(field, 0);
    const std::size_t end = skip_digits(field, digits_start);
    if (end == digits_start) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (std::size_t i = digits_start; i < end; ++i) {
        value = value * 10 + (field[i] - '0');
    }
    if (field[0] == '-') {
        value = -value;
    }
    return static_cast<int32_t>(value);
}

DecimalFloat read_decimal_float(std::string_view text, std::size_t width) {
    const std::string_view field = number_field(text, width);
    const std::size_t mantissa_start = skip_sign(field, 0);
    std::size_t end = skip_digits(field, mantissa_start);
    std::size_t digit_count = end - mantissa_start;
    if (end < field.size() && field[end] == '.') {
        const std::size_t after_point = skip_digits(field, end + 1);
        digit_count += after_point - end - 1;
        end = after_point;
    }
    if (digit_count == 0) {
        const float sign = !field.empty() && field[0] == '-' ? -1.0f : 1.0f;
        if (starts_with_word(field, mantissa_start, "inf")) {
            return {DecimalFloat::Kind::NotFinite, sign * std::numeric_limits<float>::infinity()};
        }
        if (starts_with_word(field, mantissa_start, "nan")) {
            return {DecimalFloat::Kind::NotFinite, std::numeric_limits<float>::quiet_NaN()};
        }
        return {};
    }
    if (end < field.size() && (field[end] == 'e' || field[end] == 'E')) {
        const std::size_t exponent_digits = skip_sign(field, end + 1);
        const std::size_t exponent_end = skip_digits(field, exponent_digits);
        if (exponent_end > exponent_digits) {
            end = exponent_end;
        }
    }
    // from_chars takes no leading "+".
    std::size_t from = field[0] == '+' ? 1 : 0;
    float value = 0.0f;
    const auto result = std::from_chars(field.data() + from, field.data() + end, value);
    if (result.ec != std::errc{} || !std::isfinite(value)) {
        return {DecimalFloat::Kind::NotFinite, std::numeric_limits<float>::quiet_NaN()};
    }
    return {DecimalFloat::Kind::Finite, value};
}

std::optional<float> parse_decimal_float(std::string_view text, std::size_t width) {
    const DecimalFloat number = read_decimal_float(text, width);
    if (number.kind != DecimalFloat::Kind::Finite) {
        return std::nullopt;
    }
    return number.value;
}

namespace {

template <typename Number>
std::string two_decimals(Number value) {
    char buffer[512];  // the widest double in fixed notation has 309 digits before the point
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (result.ec != std::errc{}) {
        return "0.00";
    }
    return std::string(buffer, result.ptr);
}

std::string padded(std::string text, int width, char fill) {
    const bool negative = !text.empty() && text[0] == '-';
    if (static_cast<int>(text.size()) >= width) {
        return text;
    }
    const std::size_t missing = static_cast<std::size_t>(width) - text.size();
    // Zeros go after the sign, blanks before it, as printf places them.
    return fill == '0' && negative ? "-" + std::string(missing, '0') + text.substr(1)
                                   : std::string(missing, fill) + text;
}

}  // namespace

std::string format_two_decimals(float value) {
    return two_decimals(value);
}

std::string format_two_decimals(double value) {
    return two_decimals(value);
}

std::string format_padded_int(int value, int width) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return padded(std::string(buffer, result.ptr), width, ' ');
}

std::string format_hex(unsigned value, int width, HexCase hex_case, Padding padding) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    std::string text(buffer, result.ptr);
    if (hex_case == HexCase::Upper) {
        for (char& c : text) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return padded(std::move(text), width, padding == Padding::Zeros ? '0' : ' ');
}

}  // namespace vl
