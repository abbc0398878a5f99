// The parameter encodings: pulse words, option flags, switching codes, list codes, the governor
// word and the lock byte, each as a table of cases.

#include "params/cell_encodings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "params/form_entries.h"

namespace vl {
namespace {

// The product is cut off, not rounded, and is taken in double from the float as stored. So 1.8f,
// about 1.79999995, gives 3599.9999 and becomes 3599. Rounding, or multiplying in float, could
// turn such a case into 3600.
TEST(PulseWord, StoresTheTruncatedDoubleProductOfTheFloatEntry) {
    struct Case {
        float entry_ms;
        uint16_t count;
    };
    const Case cases[] = {
        {1.8f, 3599},   // one below 1.8 x 2000: the float lies just below 1.8
        {2.3f, 4599},   // one below 2.3 x 2000
        {1.0f, 2000},   // exact in binary
        {0.75f, 1500},  // exact in binary
        {1.95f, 3900},  // as a float just above 1.95
        {0.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pulse_count_from_ms(c.entry_ms), c.count) << c.entry_ms;
    }
}

TEST(PulseWord, NeutralIsStoredWithoutItsOffsetAndShownWithIt) {
    // 1.5 less 0.08 is 1.42, whose float lies just below it, so the product 2839.9999 is cut to
    // 2839.
    const uint16_t count = pulse_count_from_ms(neutral_stored_ms(1.5f));
    EXPECT_EQ(count, 2839);  // one below (1.5 - 0.08) x 2000
    // The count reads back as 1.4195 ms; with 0.08 added that is 1.4995, which two decimals show
    // as 1.50.
    EXPECT_EQ(pulse_text(pulse_ms_from_count(count) + 0.08), "1.50");
}

// The cut loses at most about one count, 0.0005 ms, far less than the 0.005 ms that would change
// the second decimal. The same entries must also survive the detour through the neutral offset.
TEST(PulseWord, EveryTwoDecimalEntryInTheAcceptedRangesShowsAgainAsEntered) {
    // Counting whole hundredths, 0.79 to 2.30, builds each text exactly, with no float step error
    // adding up.
    for (int hundredths = 79; hundredths <= 230; ++hundredths) {
        char text[16];
        std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
        const float entry = parse_pulse_entry(text);
        EXPECT_EQ(pulse_text(pulse_ms_from_count(pulse_count_from_ms(entry))), text);
        const uint16_t neutral = pulse_count_from_ms(neutral_stored_ms(entry));
        EXPECT_EQ(pulse_text(pulse_ms_from_count(neutral) + 0.08), text);
    }
}

// Converting a double that does not fit the integer type is undefined in C++, so the range has to
// be limited before the cast: 1000 ms would be 2000000 counts and ends at 65535.
TEST(PulseWord, OutOfRangeValuesStayDefined) {
    EXPECT_EQ(pulse_count_from_ms(-1.0f), 0);
    EXPECT_EQ(pulse_count_from_ms(1000.0f), 65535);
    EXPECT_EQ(pulse_count_from_ms(parse_pulse_entry("nan")), 0);
}

TEST(PulseWord, SplitsIntoHighAndLowByte) {
    EXPECT_EQ(high_byte(3599), 0x0E);
    EXPECT_EQ(low_byte(3599), 0x0F);
    EXPECT_EQ(word_of(0x0E, 0x0F), 3599);
}

TEST(OptionFlags, EachChoiceHasItsOwnBitAndNothingElseIsSet) {
    struct Case {
        OptionChoices choices;
        uint8_t flags;
    };
    const Case cases[] = {
        {{}, 0x00},
        {{true, false, false, false}, 0x04},
        {{false, true, false, false}, 0x08},
        {{false, false, true, false}, 0x10},
        {{false, false, false, true}, 0x80},
        {{true, true, true, true}, 0x9C},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(option_flags(c.choices), c.flags);
        EXPECT_EQ(option_flags(option_choices(c.flags)), c.flags);
    }
    // Bits outside the four choices are dropped on the way through: 0xFF comes back as 0x9C, so a
    // caller that must keep the others has to merge them itself.
    EXPECT_EQ(option_flags(option_choices(0xFF)), 0x9C);
}

// The same code means different frequencies: 9 is Khz7_8 at clock 8 but Khz15_6 at clock 16. A
// code must therefore be read and written with the same clock.
TEST(SwitchingCode, DependsOnTheClock) {
    using F = SwitchingFrequency;
    struct Case {
        uint8_t code;
        uint8_t clock;
        F frequency;
    };
    const Case read_cases[] = {
        {9, 8, F::Khz7_8},   {10, 8, F::None},  {9, 16, F::Khz15_6},
        {10, 16, F::Khz7_8}, {11, 16, F::None}, {9, 12, F::None},
    };
    for (const Case& c : read_cases) {
        EXPECT_EQ(switching_frequency(c.code, c.clock), c.frequency)
            << int(c.code) << " at " << int(c.clock);
    }
    EXPECT_EQ(switching_code(F::Khz7_8, 8), 9);
    EXPECT_EQ(switching_code(F::Khz7_8, 16), 10);
    EXPECT_EQ(switching_code(F::Khz15_6, 16), 9);
    EXPECT_EQ(switching_code(F::Khz15_6, 8), std::nullopt);
    EXPECT_EQ(switching_code(F::Khz7_8, 12), std::nullopt);
    EXPECT_EQ(switching_code(F::None, 16), std::nullopt);
}

TEST(ListCodes, TimingAndBrakeEntries) {
    const uint8_t timing[] = {1, 2, 4, 8, 16, 64};
    for (int entry = 0; entry < 6; ++entry) {
        EXPECT_EQ(timing_entry(timing[entry]), entry);
        EXPECT_EQ(timing_code(entry), timing[entry]);
    }
    // Entry 1 is also the entry of code 2, so an unknown code sent through both functions comes
    // back as 2, not as it was.
    EXPECT_EQ(timing_entry(0), 1);  // unknown codes show as 7.5 degrees
    EXPECT_EQ(timing_entry(32), 1);
    EXPECT_EQ(timing_code(-1), std::nullopt);
    EXPECT_EQ(timing_code(6), std::nullopt);

    struct Brake {
        uint8_t code;
        int entry;
    };
    // Codes 4 and 0 share entry 0, and brake_code(0) gives 4, so a 0 does not survive the round
    // trip. Unknown codes give -1, which brake_code refuses.
    const Brake brakes[] = {{4, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, -1}, {255, -1}};
    for (const Brake& b : brakes) {
        EXPECT_EQ(brake_entry(b.code), b.entry) << int(b.code);
    }
    EXPECT_EQ(brake_code(0), 4);
    EXPECT_EQ(brake_code(1), 1);
    EXPECT_EQ(brake_code(3), 3);
    EXPECT_EQ(brake_code(-1), std::nullopt);
    EXPECT_EQ(brake_code(4), std::nullopt);
}

TEST(GovernorWord, OffThresholdAndFrequenciesInIntegerDivision) {
    EXPECT_FALSE(governor_is_off(0xEFFF));
    EXPECT_TRUE(governor_is_off(0xF000));
    EXPECT_TRUE(governor_is_off(0xFFFF));
    struct Case {
        uint16_t word;
        uint8_t clock;
        int hz;
    };
    const Case cases[] = {
        // 174666 / (word + 19) at 8 MHz, 326947 / (word + 22) otherwise, in integer division.
        {0xEFFF, 8, 2}, {0xEFFF, 16, 5}, {0, 8, 9192},    {0, 16, 14861},
        {155, 8, 1003}, {46, 8, 2687},   {100, 20, 2679},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(governor_frequency_hz(c.word, c.clock), c.hz) << c.word;
    }
}

// The inverse also divides in integers, so a round trip need not be exact: 1000 Hz at clock 8
// gives 174 - 19 = 155, which reads back as 174666 / 174 = 1003 Hz.
TEST(GovernorWord, FromFrequency) {
    EXPECT_EQ(governor_word_from_frequency(1000, 8), 155);
    EXPECT_EQ(governor_word_from_frequency(2666, 8), 46);
    EXPECT_EQ(governor_word_from_frequency(1000, 16), 304);  // 326947 / 1000 - 22
    // Zero has to be refused before the division.
    EXPECT_EQ(governor_word_from_frequency(0, 8), std::nullopt);
    EXPECT_EQ(governor_word_from_frequency(-5, 16), std::nullopt);
    // 174666 / 10000 is 17, and 17 - 19 is -2.
    EXPECT_EQ(governor_word_from_frequency(10000, 8), std::nullopt);  // word below 0
    EXPECT_EQ(governor_word_from_frequency(2, 8), std::nullopt);      // word above 0xFFFF
}

// A cleared bit means locked: bit 0 for the RC setup, bit 1 for the test program.
TEST(LockByte, ChecksShowLocksAndOtherBitsAreKept) {
    EXPECT_TRUE(rc_setup_locked(0xFC));
    EXPECT_TRUE(test_program_locked(0xFC));
    EXPECT_FALSE(rc_setup_locked(0x01));
    EXPECT_TRUE(test_program_locked(0x01));
    struct Case {
        uint8_t kept;
        bool lock_rc;
        bool lock_test;
        uint8_t written;
    };
    // Both low bits are set anew from the arguments, whatever they held, and the upper six are
    // kept: 0xA5 with neither lock becomes 0xA7.
    const Case cases[] = {
        {0xFC, false, false, 0xFF}, {0x01, false, true, 0x01},  {0xFF, true, true, 0xFC},
        {0x00, true, false, 0x02},  {0xA5, false, false, 0xA7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lock_byte_with(c.kept, c.lock_rc, c.lock_test), c.written) << int(c.kept);
    }
}

}  // namespace
}  // namespace vl
