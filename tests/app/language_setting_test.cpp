// The language at the start (flag, variable, settings file, German) and the settings file the
// language dialog writes, against a settings directory of the test's own.

#include "app/language_setting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/language_environment.h"

namespace vl::test {
namespace {

using ::testing::HasSubstr;

constexpr Language kDe = Language::German;
constexpr Language kEn = Language::English;

TEST(LanguageSetting, TheFlagComesBeforeTheVariableBeforeTheFile) {
    struct Case {
        std::optional<std::string> flag;
        std::optional<std::string> variable;
        std::optional<std::string> file;
        Language language;
        bool refused;
        // What each note holds, in the order given; the notes speak the language chosen.
        std::vector<std::string> notes;
    } cases[] = {
        {{}, {}, {}, kDe, false, {}},
        {{}, {}, "language=en\n", kEn, false, {}},
        {{}, "en", {}, kEn, false, {}},
        {{}, "de", "language=en\n", kDe, false, {}},
        {"en", {}, {}, kEn, false, {}},
        {"de", "en", "language=en\n", kDe, false, {}},
        {"en", "fr", "language=fr\n", kEn, false, {}},
        // An empty variable is no choice; an unknown one is passed over with a note.
        {{}, "", "language=en\n", kEn, false, {}},
        {{}, "fr", "language=en\n", kEn, false, {"VLSETUP_LANG=\"fr\""}},
        {{}, "EN", {}, kDe, false, {"VLSETUP_LANG=\"EN\""}},
        // A refused flag is told in the language the run speaks without it.
        {"fr", {}, {}, kDe, true, {}},
        {"english", {}, "language=en\n", kEn, true, {}},
        {"", "en", {}, kEn, true, {}},
        // Other lines, comments, blanks around the value and Windows line ends are all right;
        // the last language line holds.
        {{}, {}, "# mine\nwindow=big\r\n  language = en \r\n", kEn, false, {}},
        {{}, {}, "language=en\nlanguage=de\n", kDe, false, {}},
        // A file saved by an editor that marks UTF-8 at its start.
        {{}, {}, "\xEF\xBB\xBFlanguage=en\r\n", kEn, false, {}},
        {{}, {}, "language=\n", kDe, false, {"\"\""}},
        // A file that names no language of ours, or is no settings file, is passed over.
        {{}, {}, "language=fr\n", kDe, false, {"\"fr\""}},
        {{}, {}, "[Settings]\nlanguage=en\n", kDe, false, {"keine Einstellungsdatei"}},
        {{},
         {},
         std::string("language=en\n\0\x01\x02", 15),
         kDe,
         false,
         {"keine Einstellungsdatei"}},
        {{}, {}, std::string(5000, '#') + "\nlanguage=en\n", kDe, false, {"zu groß"}},
        // The note on the file comes after the one on the variable, both in the language chosen.
        {{}, "xx", "language=fr\n", kDe, false, {"VLSETUP_LANG=\"xx\"", "\"fr\""}},
    };
    for (const Case& c : cases) {
        const LanguageEnvironment environment;
        LanguageEnvironment::set_variable(c.variable);
        if (c.file) {
            environment.put_settings(*c.file);
        }
        const LanguageStart start = language_at_start(c.flag);
        const std::string label = c.flag.value_or("-") + " / " + c.variable.value_or("-") + " / " +
                                  c.file.value_or("-").substr(0, 40);
        EXPECT_EQ(start.language, c.language) << label;
        EXPECT_EQ(!start.refusal.empty(), c.refused) << label;
        if (c.refused) {
            EXPECT_THAT(start.refusal, HasSubstr("\"" + *c.flag + "\"")) << label;
            EXPECT_THAT(start.refusal, HasSubstr(c.language == kEn ? "Unknown" : "Unbekannte"))
                << label;
        }
        const std::vector<std::string>& wanted = c.notes;
        ASSERT_EQ(start.notes.size(), wanted.size()) << label;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            EXPECT_THAT(start.notes[i], HasSubstr(wanted[i])) << label;
            EXPECT_THAT(start.notes[i], HasSubstr(c.language == kEn ? "ignored" : "unbeachtet"))
                << label;
        }
    }
}

// Whatever stands in the settings file's place that is no regular file of its own is passed over
// at once: a link is not followed, a FIFO is not waited on.
TEST(LanguageSetting, ALinkOrAFifoOrADirectoryInThePlaceOfTheFileIsPassedOver) {
    struct Case {
        const char* what;
        void (*make)(const LanguageEnvironment&);
        const char* note;
    } cases[] = {
        {"link",
         [](const LanguageEnvironment& e) {
             std::ofstream(e.root() / "elsewhere") << "language=en\n";
             std::filesystem::create_directories(e.settings_file().parent_path());
             std::filesystem::create_symlink(e.root() / "elsewhere", e.settings_file());
         },
         "symbolischer Link"},
        {"fifo",
         [](const LanguageEnvironment& e) {
             std::filesystem::create_directories(e.settings_file().parent_path());
             ASSERT_EQ(::mkfifo(e.settings_file().c_str(), 0600), 0);
         },
         "keine gewöhnliche Datei"},
        {"directory",
         [](const LanguageEnvironment& e) {
             std::filesystem::create_directories(e.settings_file());
         },
         "keine gewöhnliche Datei"},
    };
    for (const Case& c : cases) {
        const LanguageEnvironment environment;
        c.make(environment);
        const LanguageStart start = language_at_start(std::nullopt);
        EXPECT_EQ(start.language, kDe) << c.what;
        ASSERT_EQ(start.notes.size(), 1U) << c.what;
        EXPECT_THAT(start.notes[0], HasSubstr(environment.settings_file().string())) << c.what;
        EXPECT_THAT(start.notes[0], HasSubstr(c.note)) << c.what;

        std::string why;
        EXPECT_FALSE(save_language(kEn, why)) << c.what;
        EXPECT_THAT(why, HasSubstr(environment.settings_file().string())) << c.what;
        EXPECT_EQ(language_at_start(std::nullopt).language, kDe) << c.what;
    }
}

TEST(LanguageSetting, ALinkInThePlaceOfTheFileIsNotWrittenThrough) {
    const LanguageEnvironment environment;
    const auto elsewhere = environment.root() / "elsewhere";
    std::ofstream(elsewhere) << "keep=me\n";
    std::filesystem::create_directories(environment.settings_file().parent_path());
    std::filesystem::create_symlink(elsewhere, environment.settings_file());
    std::string why;
    EXPECT_FALSE(save_language(kEn, why));
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep=me\n");
    EXPECT_TRUE(std::filesystem::is_symlink(environment.settings_file()));
}

TEST(LanguageSetting, SavingMakesTheDirectoriesAndTheNextStartTakesTheChoice) {
    const LanguageEnvironment environment;
    ASSERT_FALSE(std::filesystem::exists(environment.config()));
    std::string why = "before";
    ASSERT_TRUE(save_language(kEn, why)) << why;
    EXPECT_EQ(why, "");
    EXPECT_EQ(environment.settings(), "language=en\n");
    EXPECT_EQ(language_at_start(std::nullopt).language, kEn);
    // The directory holds this user's settings: no one else may look in.
    struct stat info {};
    ASSERT_EQ(::stat((environment.config() / "vlsetup").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0U);

    ASSERT_TRUE(save_language(kDe, why)) << why;
    EXPECT_EQ(language_at_start(std::nullopt).language, kDe);
}

TEST(LanguageSetting, SavingKeepsTheOtherLinesAndOneLanguageLine) {
    struct Case {
        std::string before;
        Language language;
        std::string after;
    } cases[] = {
        {"# mine\nwindow=big\nlanguage=de\nzoom=2\nlanguage=de\n", kEn,
         "# mine\nwindow=big\nlanguage=en\nzoom=2\n"},
        {"window=big", kEn, "window=big\nlanguage=en\n"},
        {"window=big\r\nlanguage=en\r\n", kDe, "window=big\nlanguage=de\n"},
        {"\xEF\xBB\xBFlanguage=en\r\n", kDe, "language=de\n"},
        // A file that is no settings file of ours, or too large to be one, is replaced.
        {"[Settings]\nlanguage=de\n", kEn, "language=en\n"},
        {std::string("\0\0\0", 3), kEn, "language=en\n"},
        {std::string(5000, '#'), kEn, "language=en\n"},
    };
    for (const Case& c : cases) {
        const LanguageEnvironment environment;
        environment.put_settings(c.before);
        std::string why;
        ASSERT_TRUE(save_language(c.language, why)) << why;
        EXPECT_EQ(environment.settings(), c.after) << c.before.substr(0, 40);
    }
}

TEST(LanguageSetting, TheFileLivesUnderTheConfigurationDirectory) {
    struct Case {
        const char* config_home;
        const char* home;
        const char* path;
    } cases[] = {
        {"/x/config", "/home/u", "/x/config/vlsetup/settings"},
        {nullptr, "/home/u", "/home/u/.config/vlsetup/settings"},
        {"relative/config", "/home/u", "/home/u/.config/vlsetup/settings"},
        {nullptr, "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        const LanguageEnvironment environment;
        c.config_home ? ::setenv("XDG_CONFIG_HOME", c.config_home, 1)
                      : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(language_settings_path(), c.path);
        if (c.path[0] == '\0') {
            std::string why;
            EXPECT_FALSE(save_language(kEn, why));
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(language_at_start(std::nullopt).language, kDe);
        }
    }
}

TEST(LanguageSetting, ASaveThatCannotMakeItsDirectorySaysWhy) {
    const LanguageEnvironment environment;
    // The configuration directory's parent is a file: nothing can be made under it.
    std::ofstream(environment.root() / "plain") << "x";
    ::setenv("XDG_CONFIG_HOME", (environment.root() / "plain" / "config").c_str(), 1);
    std::string why;
    EXPECT_FALSE(save_language(kEn, why));
    EXPECT_THAT(why, HasSubstr((environment.root() / "plain" / "config").string()));
}

}  // namespace
}  // namespace vl::test
