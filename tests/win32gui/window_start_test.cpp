// The command line of vlsetup.exe: the window opens on the simulator or the ports, in the
// language --lang names; help, a wrong option and an unknown language answer in a box with the
// usage and the exit code of the other front ends. Every case gives --lang or answers before
// the language is read, so VLSETUP_LANG and the settings file of the machine play no part.

#include "win32gui/window_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vl::win32gui {
namespace {

TEST(WindowStart, TheCommandLineOpensTheWindowInItsLanguageOrAnswersInABox) {
    const std::string usage(text(TextId::WinUsage));
    struct Case {
        std::vector<std::string> arguments;
        bool simulate;
        Language language;
        // The answer's exit code and what its text starts with; -1: the window opens.
        int exit_code;
        std::string answer_start;
    };
    const Case cases[] = {
        {{"--lang", "en"}, false, Language::English, -1, ""},
        {{"--simulate", "--lang", "en"}, true, Language::English, -1, ""},
        {{"--lang=en", "--simulate"}, true, Language::English, -1, ""},
        {{"--lang", "de"}, false, Language::German, -1, ""},
        {{"--lang", "en", "--lang", "de"}, false, Language::English, -1, ""},  // the first counts
        {{"--help"}, false, Language::German, 0, usage},
        {{"--lang", "en", "/?"}, false, Language::German, 0, usage},
        {{"--lang", "en", "--simulat"},
         false,
         Language::German,
         2,
         "vlsetup: unknown option '--simulat'\n"},
        // A language that is none: the choice's refusal, naming the value.
        {{"--lang", "fr"}, false, Language::German, 2, "vlsetup: "},
        {{"--lang=EN"}, false, Language::German, 2, "vlsetup: "},
        {{"--lang"}, false, Language::German, 2, "vlsetup: "},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += argument + " ";
        }
        SCOPED_TRACE(shown);
        const WindowStart start = read_window_start(c.arguments);
        if (c.exit_code < 0) {
            ASSERT_FALSE(start.answer.has_value()) << start.answer->text;
            EXPECT_EQ(start.simulate, c.simulate);
            EXPECT_EQ(start.language, c.language);
            continue;
        }
        ASSERT_TRUE(start.answer.has_value());
        EXPECT_EQ(start.answer->exit_code, c.exit_code);
        EXPECT_EQ(start.answer->error, c.exit_code != 0);
        EXPECT_TRUE(start.answer->text.starts_with(c.answer_start)) << start.answer->text;
        EXPECT_TRUE(start.answer->text.ends_with(usage)) << start.answer->text;
    }
}

TEST(WindowStart, AnUnknownLanguageIsNamedInTheRefusal) {
    for (const std::string value : {"fr", "EN", "de "}) {
        const WindowStart start = read_window_start({"--lang", value});
        ASSERT_TRUE(start.answer.has_value()) << value;
        EXPECT_NE(start.answer->text.find(value), std::string::npos) << start.answer->text;
    }
}

}  // namespace
}  // namespace vl::win32gui
