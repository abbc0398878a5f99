#pragma once
// Numbers as the settings file and the number fields hold them: decimal integers and decimal
// fractions read the way a C scanf conversion with a field width reads them, and the ratio
// written with two decimals. Independent of the process locale, so that a German desktop locale
// can neither write "1,00" into the settings file nor misread "1.00".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vl {

// Widest number text a field reader takes (leading white space not counted).
inline constexpr std::size_t kNumberFieldWidth = 8;

// Skips leading white space, then reads an optional sign and decimal digits, at most width
// characters. Nothing when no digit follows ("", "x", "-").
std::optional<int32_t> parse_decimal_int(std::string_view text,
                                         std::size_t width = kNumberFieldWidth);

// What a float field holds: no number, a finite float, or one that is not: "inf" or "nan" as a
// scanf conversion reads them (value infinite or NaN), or digits too large for a float (NaN).
struct DecimalFloat {
    enum class Kind { None, Finite, NotFinite };
    Kind kind = Kind::None;
    float value = 0.0f;
};

// Skips leading white space, then reads [sign] digits [. digits] [e [sign] digits], or [sign]
// "inf" / "nan" in any case, within width characters; at least one digit is needed for a
// number. Only a point separates decimals ("2,5" reads 2).
DecimalFloat read_decimal_float(std::string_view text, std::size_t width = kNumberFieldWidth);
// The same, nothing when no number is there or when it does not fit a finite float.
std::optional<float> parse_decimal_float(std::string_view text,
                                         std::size_t width = kNumberFieldWidth);

// "%1.2f": the value rounded to two decimals with a point, at least one digit before it.
std::string format_two_decimals(float value);
// The same for a double: what "%1.2f" prints, whatever the process locale.
std::string format_two_decimals(double value);

// "%Nd": the decimal value right-aligned in at least width characters, padded with blanks.
std::string format_padded_int(int value, int width);
// "%0NX" and "%Nx": the value in hexadecimal, upper or lower case, at least width characters,
// padded with zeros or blanks as asked.
enum class HexCase { Upper, Lower };
enum class Padding { Zeros, Blanks };
std::string format_hex(unsigned value, int width, HexCase hex_case, Padding padding);

}  // namespace vl
