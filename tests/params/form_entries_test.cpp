// Reading the text of form fields as numbers.

#include "params/form_entries.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vl {
namespace {

TEST(PulseEntry, ReadsDecimalPointOrCommaAndGivesZeroForNoNumber) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"1.95", 1.95f},
        {"1,95", 1.95f},
        {"  1,8", 1.8f},
        {"2.0ms", 2.0f},
        {"1,5,3", 1.5f},
        {"-0.5", -0.5f},
        {"+1.2", 1.2f},
        {"", 0.0f},
        {"abc", 0.0f},
        {",", 0.0f},
        {"-", 0.0f},
        {"--1.9", 0.0f},  // one sign only
        {"+-1.9", 0.0f},
        {"-+1.9", 0.0f},
        {"1.2345678", 1.234567f},  // at most 8 characters
        {"      1.5", 1.5f},       // 9 characters kept, blanks skipped
        {"         1.5", 0.0f},    // the number starts beyond the ninth character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_pulse_entry(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(PulseEntry, NonFiniteTextsComeBackNonFinite) {
    EXPECT_TRUE(std::isnan(parse_pulse_entry("nan")));
    EXPECT_TRUE(std::isinf(parse_pulse_entry("inf")));
    EXPECT_TRUE(std::isinf(parse_pulse_entry("-inf")));
    EXPECT_TRUE(std::isnan(parse_pulse_entry("1e99")));
}

TEST(NumberEntry, ReadsAtMostThreeCharactersOfTheFieldStart) {
    struct Case {
        const char* text;
        std::size_t max_chars;
        std::optional<int> value;
    };
    const Case cases[] = {
        {" 10", 4, 10}, {"50", 4, 50},  {"300", 3, 300},  {"1000", 3, 100}, {"1000", 9, 100},
        {"-5", 3, -5},  {"12x", 3, 12}, {"  123", 4, 12}, {"", 3, {}},      {" ", 3, {}},
        {"abc", 3, {}}, {"-", 3, {}},   {"   7", 3, {}},  {"+7", 3, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_number_entry(c.text, c.max_chars), c.value) << '"' << c.text << '"';
    }
}

// The counters are not cut to their first three characters: " 2" from a Read with "00" typed
// behind it is 200, and " 300" is 300 (refused by the range check), never 20 or 30.
TEST(CounterEntry, ReadsThreeDigitsAfterTheBlanks) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {{" 200", 200}, {" 300", 300}, {"300", 300}, {"  7", 7},
                          {"1000", 100}, {" -5", -5},   {"", {}},     {"x1", {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(parse_counter_entry(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace vl
