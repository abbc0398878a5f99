// Outside text made safe to show: control characters and bytes that are no UTF-8 written out,
// everything printable kept.

#include "core/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vl {
namespace {

TEST(PrintableText, WritesOutWhatATerminalWouldObeyAndKeepsTheRest) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"COM9 /dev/ttyUSB0", "COM9 /dev/ttyUSB0"},
        {"Drehzahl \xc3\xbc \xe2\x82\xac \xf0\x9f\x94\x8c",
         "Drehzahl \xc3\xbc \xe2\x82\xac \xf0\x9f\x94\x8c"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"a\tb\rc\nd\x7f", "a\\x09b\\x0dc\\x0ad\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"back\\slash", "back\\\\slash"},
        // C1 controls: as UTF-8 (U+009B, the one-byte CSI) and as the bare byte.
        {"\xc2\x9b"
         "31m \x9b"
         "31m",
         "\\xc2\\x9b31m \\x9b31m"},
        // No UTF-8: a cut character, an overlong form, a surrogate, beyond U+10FFFF.
        {"\xc3", "\\xc3"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printable_text(c.text), c.shown) << c.shown;
    }
}

}  // namespace
}  // namespace vl
