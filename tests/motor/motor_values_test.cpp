// The checks of the typed motor values: the pole count's three refusals in their order, and
// the ratio text with its decimal comma and the values that count as no ratio.

#include "motor/motor_values.h"

#include <gtest/gtest.h>

#include <optional>

#include "motor/motor_texts.h"

namespace vl {
namespace {

TEST(MotorValues, PoleCountRefusalsInTheirOrder) {
    struct Case {
        std::optional<int32_t> value;
        PoleCountCheck expected;
    };
    const Case cases[] = {
        {98, PoleCountCheck::Accepted},
        {2, PoleCountCheck::Accepted},
        {99, PoleCountCheck::Odd},
        {100, PoleCountCheck::TooWide},
        {1, PoleCountCheck::Odd},
        {0, PoleCountCheck::NotAllowed},
        {std::nullopt, PoleCountCheck::NotAllowed},
        {-2, PoleCountCheck::NotAllowed},
        {-11, PoleCountCheck::NotAllowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or(-999));
        EXPECT_EQ(check_pole_count(c.value), c.expected);
    }
    EXPECT_EQ(pole_count_refusal_text(PoleCountCheck::NotAllowed), "Polzahl: Wert nicht zulässig!");
    EXPECT_EQ(pole_count_refusal_text(PoleCountCheck::Odd), "Polzahl: nur gerade Werte möglich!");
    EXPECT_EQ(pole_count_refusal_text(PoleCountCheck::TooWide), "Polzahl: max. 2-stellig!");
    EXPECT_EQ(pole_count_refusal_text(PoleCountCheck::Accepted), "");
}

TEST(MotorValues, RatioTexts) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {"3,5", 3.5f},
        {" 2.25", 2.25f},
        {"3,5,1", 3.5f},  // only the first comma is a decimal point
        {"1.00", 1.0f},
        {"-2", -2.0f},
        // Nine characters are taken and eight of them parsed.
        {"1234567890", 12345678.0f},
        {"0", std::nullopt},
        {"0,00", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"inf", std::nullopt},
        {"-nan", std::nullopt},
        {"1e40", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(gear_ratio_from_text(c.text), c.expected);
    }
}

}  // namespace
}  // namespace vl
