// Number texts as the field readers take them and the ratio as it is written.

#include "core/decimal_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vl {
namespace {

// Pins how number texts are read and how a ratio is written back, as tables of texts with the
// expected value or nullopt. The readers take the longest valid start of the text within a limited
// width and ignore what follows; no usable digits means no value. For fractions,
// read_decimal_float also tells why there is no finite value, while parse_decimal_float gives only
// a value or nothing.
TEST(DecimalText, IntegersReadLikeAWidthLimitedConversion) {
    struct Case {
        std::string text;
        std::optional<int32_t> value;
    };
    // The sign uses up one of the eight characters: "-1234567890" is cut to "-1234567", one digit
    // fewer than the unsigned row keeps.
    const Case cases[] = {
        {" 2", 2},
        {"14", 14},
        {"7x", 7},
        {"  \t-12", -12},
        {"+8", 8},
        {"123456789", 12345678},  // eight characters at most
        {"-1234567890", -1234567},
        {"", std::nullopt},
        {"x1", std::nullopt},
        {"-", std::nullopt},
        {"- 3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_decimal_int(c.text), c.value) << "'" << c.text << "'";
    }
    EXPECT_EQ(parse_decimal_int("1234", 2), 12);
}

TEST(DecimalText, NonFiniteWordsAndOverflowAreTold) {
    using Kind = DecimalFloat::Kind;
    struct Case {
        std::string text;
        Kind kind;
    };
    // 1e39 is well formed but above the largest float, about 3.4e38, so it counts as not finite
    // rather than as no number.
    const Case cases[] = {
        {"inf", Kind::NotFinite},      {"-INF", Kind::NotFinite}, {" nan", Kind::NotFinite},
        {"infinity", Kind::NotFinite}, {"1e39", Kind::NotFinite}, {"in", Kind::None},
        {"--1", Kind::None},           {"1.5", Kind::Finite},     {"x", Kind::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_decimal_float(c.text).kind, c.kind) << "'" << c.text << "'";
        // Only a finite number counts as a number for the settings file.
        EXPECT_EQ(parse_decimal_float(c.text).has_value(), c.kind == Kind::Finite) << c.text;
    }
    EXPECT_LT(read_decimal_float("-inf").value, 0.0f);
}

TEST(DecimalText, FractionsTakeOnlyAPointAndStayFinite) {
    struct Case {
        std::string text;
        std::optional<float> value;
    };
    // The point counts towards the width too: "1.234567891" is read as "1.234567". An exponent
    // without digits is dropped, so "2e" gives 2, and "0x10" stops at the x and gives 0.
    const Case cases[] = {
        {"1.00", 1.0f},
        {" 3.5\n", 3.5f},
        {"2,5", 2.0f},
        {".5", 0.5f},
        {"7.", 7.0f},
        {"-1.25", -1.25f},
        {"+2", 2.0f},
        {"1e2", 100.0f},
        {"2e", 2.0f},
        {"123456789", 12345678.0f},
        {"1.234567891", 1.234567f},
        {"", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"0x10", 0.0f},
        {"1e99", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<float> value = parse_decimal_float(c.text);
        // Must be an ASSERT: the comparison below dereferences c.value, which is valid only when
        // both sides hold a value.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << "'" << c.text << "'";
        if (value) {
            EXPECT_FLOAT_EQ(*value, *c.value) << "'" << c.text << "'";
        }
    }
}

TEST(DecimalText, RatioHasTwoDecimalsAndAPoint) {
    struct Case {
        float value;
        std::string text;
    };
    // 12345678 is below 2^24, so a float holds it exactly and the expected digits are not a
    // rounding result.
    const Case cases[] = {{1.0f, "1.00"},
                          {3.5f, "3.50"},
                          {2.25f, "2.25"},
                          {-1.5f, "-1.50"},
                          {12345678.0f, "12345678.00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(format_two_decimals(c.value), c.text) << c.value;
    }
}

}  // namespace
}  // namespace vl
