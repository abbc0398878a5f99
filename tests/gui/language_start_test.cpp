// The language at the start of vlsetup: --lang is looked at before the display, so a refused
// value is a usage error (exit 2) even where no window could open, and the notes on what was
// passed over come first on stderr. Run without a display, so every case ends at once.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <optional>
#include <string>

#include "tests/support/language_environment.h"

namespace vl::gui {
namespace {

struct ProgramRun {
    int status = -1;
    std::string output;
};

// vlsetup with the arguments, no display and the test's own settings directory.
ProgramRun run_vlsetup(const test::LanguageEnvironment& environment, const std::string& variable,
                       const std::string& arguments) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "
        "XDG_CONFIG_HOME='" +
        environment.config().string() + "' " + variable + " timeout 30 '" VL_VLSETUP "' " +
        arguments + " 2>&1";
    ProgramRun run;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
        run.output.append(buffer, n);
    }
    const int status = pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

constexpr const char* kNoDisplay =
    "vlsetup: no display to show the window on (DISPLAY is not set)\n";
constexpr const char* kUsage =
    "usage: vlsetup [--simulate | --simulate-reset | --log FILE] [--lang de|en] [--version]\n";

TEST(LanguageStart, TheFlagIsCheckedBeforeTheDisplayAndNotesComeFirst) {
    struct Case {
        const char* variable;  // VLSETUP_LANG=... or ""
        std::optional<std::string> file;
        const char* arguments;
        int status;
        std::string output;
    } cases[] = {
        {"", {}, "--lang en --simulate", 1, kNoDisplay},
        {"", {}, "--simulate --lang=de", 1, kNoDisplay},
        {"VLSETUP_LANG=en", "language=de\n", "--simulate", 1, kNoDisplay},
        {"",
         {},
         "--lang fr --simulate",
         2,
         std::string("vlsetup: Unbekannte Sprache für --lang: \"fr\" (de oder en)\n") + kUsage},
        {"", "language=en\n", "--simulate --lang", 2,
         std::string("vlsetup: Unknown language for --lang: \"\" (de or en)\n") + kUsage},
        {"VLSETUP_LANG=xx", "language=en\n", "--simulate", 1,
         std::string("vlsetup: VLSETUP_LANG=\"xx\" names no known language (de, en) and is "
                     "ignored.\n") +
             kNoDisplay},
        // --help and --version are answered before the language is looked at.
        {"", {}, "--help --lang fr", 0, kUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + c.arguments);
        const test::LanguageEnvironment environment;
        if (c.file) {
            environment.put_settings(*c.file);
        }
        const ProgramRun run = run_vlsetup(environment, c.variable, c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_EQ(run.output, c.output);
    }
}

TEST(LanguageStart, ADamagedSettingsFileIsNamedAndTheRunGoesOnInGerman) {
    const test::LanguageEnvironment environment;
    environment.put_settings(std::string("language=en\0\0", 14));
    const ProgramRun run = run_vlsetup(environment, "", "--simulate");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output, "vlsetup: Die Einstellungsdatei " + environment.settings_file().string() +
                              " bleibt unbeachtet: sie ist keine Einstellungsdatei dieses "
                              "Programms\n" +
                              kNoDisplay);
}

}  // namespace
}  // namespace vl::gui
