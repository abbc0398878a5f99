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

}  // namespace
}  // namespace vl
