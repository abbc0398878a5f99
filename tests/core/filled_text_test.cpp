// Messages with their facts: every mark of a name filled, a value that holds a mark left as it
// is, and a mark without a fact kept.

#include "core/filled_text.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(FilledText, EveryMarkTakesItsFact) {
    EXPECT_EQ(filled_text("Am Port {port}{device} antwortet kein Adapter.",
                          {{"port", "COM5"}, {"device", " (/dev/ttyUSB0)"}}),
              "Am Port COM5 (/dev/ttyUSB0) antwortet kein Adapter.");
    EXPECT_EQ(filled_text("{user} in {group}, {user}", {{"user", "karl"}, {"group", "dialout"}}),
              "karl in dialout, karl");
    EXPECT_EQ(filled_text("Datei: {file}", {{"file", "{file}.upd"}}), "Datei: {file}.upd");
    EXPECT_EQ(filled_text("{n} Unterschiede, {m}", {{"n", "3"}}), "3 Unterschiede, {m}");
    EXPECT_EQ(filled_text("{x}", {{"x", ""}}), "");
}

TEST(FilledText, AValueHoldingAnotherFactsMarkIsLeftAlone) {
    const struct {
        const char* text;
        TextFacts facts;
        const char* filled;
    } cases[] = {
        {"{port}: {file}", {{"port", "/dev/{file}"}, {"file", "a.upd"}}, "/dev/{file}: a.upd"},
        {"{file} ({version})",
         {{"file", "{version}"}, {"version", "V 10.11"}},
         "{version} (V 10.11)"},
        {"{a{b}}", {{"b", "x"}}, "{ax}"},
        {"{open {b}", {{"b", "x"}}, "{open x"},
        {"end {b", {{"b", "x"}}, "end {b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(filled_text(c.text, c.facts), c.filled);
    }
}

}  // namespace
}  // namespace vl
