// "Sprache / Language" under Optionen, headless: the dialog starts at the kept choice, OK keeps
// the one chosen in the settings file and a box tells, in the language chosen, that the windows
// change at the next start; Cancel keeps everything; a save that fails says why.

#include "app/language_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/language_setting.h"
#include "app/main_window_commands.h"
#include "headless/scripted_desktop.h"
#include "resources/ids.h"
#include "resources/texts.h"
#include "tests/app/no_port.h"
#include "tests/support/language_environment.h"
#include "tests/support/still_clock.h"

namespace vl {
namespace {

using ::testing::HasSubstr;

constexpr Language kDe = Language::German;
constexpr Language kEn = Language::English;

// Each row of the table is one complete run: settings file put in place, dialog scripted, menu
// command run, then the file, the box and the run's language compared. A new case needs only a new
// row.
TEST(LanguageDialog, StartsAtTheKeptChoiceAndKeepsTheOneChosen) {
    // Stands in the click column for a row that touches no radio, so it must differ from the ids
    // of both radios.
    constexpr int kNoClick = 0;
    struct Case {
        const char* what;
        Language run;                      // the language of this run
        // An empty optional means there is no file at all, which is not the same as a file with
        // empty text.
        std::optional<std::string> file;   // the settings file before
        Language checked_at_start;         // the radio checked when the dialog opens
        int click;                         // the radio the user clicks, kNoClick for none
        int end;                           // how the dialog ends: OK or Cancel
        std::optional<std::string> after;  // the settings file after
        // Set only where OK keeps a language other than the run's. In "the kept choice shows" the
        // file goes from en to de, yet no box is due because the run is already German.
        std::optional<Language> box;       // the language of the box about the next start
    } cases[] = {
        {"German run, English chosen",
         kDe,
         {},
         kDe,
         ids::kLanguageEnglish,
         ids::kOk,
         "language=en\n",
         kEn},
        {"English run, German chosen",
         kEn,
         {},
         kEn,
         ids::kLanguageGerman,
         ids::kOk,
         "language=de\n",
         kDe},
        {"the kept choice shows",
         kDe,
         "language=en\n",
         kEn,
         ids::kLanguageGerman,
         ids::kOk,
         "language=de\n",
         {}},
        {"OK without a change keeps the run's language",
         kEn,
         {},
         kEn,
         kNoClick,
         ids::kOk,
         "language=en\n",
         {}},
        {"other lines stay", kDe, "# mine\nwindow=big\nlanguage=de\n", kDe, ids::kLanguageEnglish,
         ids::kOk, "# mine\nwindow=big\nlanguage=en\n", kEn},
        {"Cancel keeps the file",
         kDe,
         "language=de\n",
         kDe,
         ids::kLanguageEnglish,
         ids::kCancel,
         "language=de\n",
         {}},
        {"Cancel writes no file", kDe, {}, kDe, ids::kLanguageEnglish, ids::kCancel, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, so a file saved by one row is not the starting point of the
        // next.
        const test::LanguageEnvironment environment;
        if (c.file) {
            environment.put_settings(*c.file);
        }
        // Must live until the end of the row, since the last check compares the current language
        // with it.
        const LanguageScope run(c.run);
        test::NoPort port;
        test::StillClock clock;
        headless::ScriptedDesktop desktop;
        ProgramState state{port, clock, desktop, environment.root().string()};
        // Stays empty if the script never runs, so the comparison with checked_at_start then fails
        // instead of passing on a default.
        std::optional<Language> checked;
        // Queued before the command, because the dialog runs inside it. The script captures locals
        // by reference, which hold until the command returns.
        desktop.queue_dialog_script(ids::kLanguageDialog, [&](headless::HeadlessForm& dialog) {
            EXPECT_EQ(dialog.caption(), "Sprache / Language");
            // Exactly one of the two radios is checked, which is why reading the English one alone
            // is enough below.
            EXPECT_NE(dialog.is_checked(ids::kLanguageGerman),
                      dialog.is_checked(ids::kLanguageEnglish));
            checked = dialog.is_checked(ids::kLanguageEnglish) ? kEn : kDe;
            if (c.click != kNoClick) {
                dialog.click(c.click);
            }
            dialog.click(c.end);
        });
        headless::HeadlessForm main_window(ids::kMainDialog);
        state.main_window = state.current_window = &main_window;
        ASSERT_TRUE(run_main_window_command(state, main_window, ids::kMenuLanguage));

        EXPECT_EQ(desktop.dialogs_run(), std::vector<int>{ids::kLanguageDialog});
        EXPECT_EQ(checked, c.checked_at_start);
        // The whole text is compared, so lines such as window=big must come through unchanged and
        // in order.
        if (c.after) {
            EXPECT_EQ(environment.settings(), *c.after);
        } else {
            // Cancel without an earlier file must not leave even an empty one behind.
            EXPECT_FALSE(std::filesystem::exists(environment.settings_file()));
        }
        if (c.box) {
            // Asserted, not just expected, because the next lines index the first message.
            ASSERT_EQ(desktop.messages().size(), 1U);
            // The text is looked up in the language chosen, not the run's: a German run that picks
            // English expects the English text.
            EXPECT_EQ(desktop.messages()[0].text, text_in(*c.box, TextId::LanguageNextStart));
            EXPECT_EQ(desktop.messages()[0].owner, &main_window);
        } else {
            EXPECT_TRUE(desktop.messages().empty());
        }
        // The windows of this run keep their language.
        EXPECT_EQ(current_language(), c.run);
    }
}

TEST(LanguageDialog, ASaveThatFailsSaysWhyInTheLanguageOfTheRun) {
    for (const Language run : {kDe, kEn}) {
        const test::LanguageEnvironment environment;
        // The link needs its parent directory to exist; with that made, the link itself is what
        // stands in the way of the save.
        std::filesystem::create_directories(environment.settings_file().parent_path());
        // The link dangles: its target is never created here, so a file appearing there later
        // could only come from writing through the link.
        std::filesystem::create_symlink(environment.root() / "elsewhere",
                                        environment.settings_file());
        const LanguageScope scope(run);
        test::NoPort port;
        test::StillClock clock;
        headless::ScriptedDesktop desktop;
        ProgramState state{port, clock, desktop, environment.root().string()};
        // The radios go back and forth and end on English in both runs; Enter then takes the place
        // of a click on OK. In the English run the choice equals the run's language, and the save
        // is still tried and its failure told.
        desktop.queue_dialog_script(ids::kLanguageDialog, [](headless::HeadlessForm& dialog) {
            dialog.click(ids::kLanguageEnglish);
            dialog.click(ids::kLanguageGerman);
            dialog.click(ids::kLanguageEnglish);
            dialog.press_enter();
        });
        headless::HeadlessForm main_window(ids::kMainDialog);
        state.main_window = state.current_window = &main_window;
        ASSERT_TRUE(run_main_window_command(state, main_window, ids::kMenuLanguage));

        // One box only: the failure is told and no notice about the next start follows it.
        ASSERT_EQ(desktop.messages().size(), 1U);
        const std::string& box = desktop.messages()[0].text;
        // The language here is the run's, unlike the box after a successful save: the German run
        // expects German words although English was chosen.
        EXPECT_THAT(box, HasSubstr(run == kEn ? "could not be saved" : "nicht gespeichert"));
        EXPECT_THAT(box, HasSubstr(environment.settings_file().string()));
        EXPECT_THAT(box, HasSubstr(run == kEn ? "symbolic link" : "symbolischer Link"));
        EXPECT_FALSE(std::filesystem::exists(environment.root() / "elsewhere"));
    }
}

}  // namespace
}  // namespace vl
