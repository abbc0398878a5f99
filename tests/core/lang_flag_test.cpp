// --lang found on a command line before it is parsed: both spellings, the first one, nothing
// after "--" and nothing without a value.

#include "core/lang_flag.h"

#include <gtest/gtest.h>

#include <vector>

namespace vl {
namespace {

TEST(LangFlag, FindsTheValueInEitherSpellingBeforeTheEndOfOptions) {
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> value;
    } cases[] = {
        {{"--lang", "en", "read"}, "en"},
        {{"--simulate", "read", "--lang=de"}, "de"},
        {{"--lang", "xx"}, "xx"},
        {{"--lang="}, ""},
        {{"--lang", "en", "--lang", "de"}, "en"},
        {{"read", "--", "--lang", "en"}, std::nullopt},
        {{"read", "--lang"}, std::nullopt},
        {{"--language", "en", "--langen"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(lang_flag(c.args), c.value);
    }
}

}  // namespace
}  // namespace vl
