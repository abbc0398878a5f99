// vlsetup-cli in both languages: every command on the simulator ends with the same status and
// writes JSON documents of the same keys in German and in English, and what it tells on stderr
// in English holds no German; an unknown --lang is a usage error before anything else; without
// --lang, VLSETUP_LANG and the saved choice speak for the run as main lets them.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/language_setting.h"
#include "sim/controller_presets.h"
#include "tests/cli/cli_rig.h"
#include "tests/controller/settings_fixture.h"
#include "tests/support/german_text.h"
#include "tests/support/language_environment.h"

namespace vl::test {
namespace {

using Json = nlohmann::json;

// The keys of a document as paths ("changes[].field"), so that two documents of the same shape
// give the same set whatever their values.
void collect_keys(const Json& value, const std::string& path, std::set<std::string>& keys) {
    if (value.is_object()) {
        for (const auto& [key, inner] : value.items()) {
            keys.insert(path + key);
            collect_keys(inner, path + key + ".", keys);
        }
    } else if (value.is_array()) {
        for (const Json& element : value) {
            collect_keys(element, path + "[].", keys);
        }
    }
}

// The keys of what a run wrote on stdout: one JSON document, or JSON Lines (measure).
std::set<std::string> json_keys(const std::string& out) {
    std::set<std::string> keys;
    if (Json::accept(out)) {
        collect_keys(Json::parse(out), "", keys);
        return keys;
    }
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(Json::accept(line)) << line;
        if (Json::accept(line)) {
            collect_keys(Json::parse(line), "", keys);
        }
    }
    return keys;
}

struct LanguageCase {
    const char* name;
    std::function<sim::SimOptions()> options;
    // The command after the global options, given the rig it runs on (for the files it takes).
    std::function<std::vector<std::string>(CliRig&)> command;
    int status;
};

sim::SimOptions sound() {
    return {};
}

std::function<std::vector<std::string>(CliRig&)> just(std::vector<std::string> command) {
    return [command](CliRig&) { return command; };
}

// A set with one value changed, saved in the rig's directory; the controller is read for it.
std::string changed_set(CliRig& rig, int control_speed) {
    ParamSet set = rig.read_set();
    set.control_speed = control_speed;
    return rig.save("set.json", set);
}

sim::SimOptions test_program_locked(std::vector<sim::MotorStretch> run) {
    sim::ControllerConfig config = sim::presets::with_lock_byte(0xFD);
    config.motor.run = std::move(run);
    return with_controller(config);
}

// The run with the rig's directory named "<dir>" in what it wrote: each run has a directory of
// its own, and its random name is no text of the program.
CliRun run_case(const LanguageCase& c, const std::vector<std::string>& language) {
    CliRig rig(c.options());
    std::vector<std::string> args = language;
    args.push_back("--json");
    for (const std::string& word : c.command(rig)) {
        args.push_back(word);
    }
    CliRun run = rig.run(args);
    for (std::string* stream : {&run.out, &run.err}) {
        for (std::size_t at = stream->find(rig.directory.path()); at != std::string::npos;
             at = stream->find(rig.directory.path(), at)) {
            stream->replace(at, rig.directory.path().size(), "<dir>");
        }
    }
    return run;
}

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class BothLanguages : public testing::TestWithParam<LanguageCase> {};

TEST_P(BothLanguages, SameStatusAndKeysAndNoGermanInEnglish) {
    const LanguageCase& c = GetParam();
    const CliRun german = run_case(c, {});
    const CliRun asked_german = run_case(c, {"--lang", "de"});
    const CliRun english = run_case(c, {"--lang", "en"});
    EXPECT_EQ(german.status, c.status) << german.err;
    EXPECT_EQ(asked_german.status, c.status) << asked_german.err;
    EXPECT_EQ(english.status, c.status) << english.err;
    EXPECT_EQ(json_keys(english.out), json_keys(german.out)) << english.out;
    EXPECT_EQ(asked_german.err, german.err);
    EXPECT_EQ(german_in(english.err), "") << english.err;
    // Each run puts the language back: the next one without --lang is German again.
    EXPECT_EQ(current_language(), Language::German);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, BothLanguages,
    testing::Values(
        LanguageCase{"ReadOk", sound, just({"read"}), 0},
        LanguageCase{"DetectOk", sound, just({"detect"}), 0},
        LanguageCase{"NoAdapter",
                     [] {
                         sim::SimOptions o;
                         o.adapter_present = false;
                         return o;
                     },
                     just({"read"}), 69},
        LanguageCase{"PortCannotOpen",
                     [] {
                         sim::SimOptions o;
                         o.port_openable = false;
                         return o;
                     },
                     just({"detect"}), 74},
        LanguageCase{"NoController",
                     [] { return with_controller(sim::presets::other_device(0x00)); },
                     just({"read"}), 69},
        LanguageCase{"OtherDevice",
                     [] { return with_controller(sim::presets::other_device(0xFA)); },
                     just({"read"}), 76},
        LanguageCase{"NotSetUp", [] { return with_controller(sim::presets::not_set_up()); },
                     just({"read"}), 65},
        LanguageCase{"NeedsNewerSetup",
                     [] { return with_controller(sim::presets::needs_newer_setup()); },
                     just({"detect"}), 65},
        LanguageCase{"WriteOk", sound,
                     [](CliRig& rig) {
                         return std::vector<std::string>{"write", changed_set(rig, 30)};
                     },
                     0},
        LanguageCase{
            "WriteDryRun", sound,
            [](CliRig& rig) {
                return std::vector<std::string>{"write", "--dry-run", changed_set(rig, 30)};
            },
            0},
        LanguageCase{"WriteCheckRefuses", sound,
                     [](CliRig& rig) {
                         return std::vector<std::string>{"write", changed_set(rig, 60)};
                     },
                     65},
        LanguageCase{"WriteMismatch",
                     [] {
                         sim::ControllerConfig config = sim::presets::full_featured();
                         config.faults.stuck_cell = 14;
                         return with_controller(config);
                     },
                     [](CliRig& rig) {
                         return std::vector<std::string>{"write", changed_set(rig, 30)};
                     },
                     76},
        LanguageCase{"WriteMissingFile", sound,
                     [](CliRig& rig) {
                         return std::vector<std::string>{"write", rig.path("missing.json")};
                     },
                     66},
        LanguageCase{"DiffDifferent", sound,
                     [](CliRig& rig) {
                         return std::vector<std::string>{"diff", changed_set(rig, 30)};
                     },
                     1},
        LanguageCase{"LockTestProgram", sound, just({"lock", "--test-program"}), 0},
        LanguageCase{"LockOnAnOldController",
                     [] { return with_controller(sim::presets::version_1002()); },
                     just({"lock", "--rc-setup"}), 65},
        LanguageCase{"LockWithoutChoice", sound, just({"lock"}), 64},
        LanguageCase{"InfoOk", sound, just({"info"}), 0},
        LanguageCase{"InfoOnTheUartLink",
                     [] {
                         sim::SimOptions o;
                         o.wiring = sim::Wiring::UartLink;
                         return o;
                     },
                     just({"info"}), 65},
        LanguageCase{
            "UpdateOfAFileThatFitsNoController", sound,
            [](CliRig& rig) {
                rig.directory.write_file("V2011-2012.upd", "0040:0001\n");
                return std::vector<std::string>{"update", "--yes", rig.path("V2011-2012.upd")};
            },
            65},
        LanguageCase{"UpdateNotConfirmed", sound,
                     [](CliRig& rig) {
                         rig.directory.write_file("V1011-1012.upd", "0040:0001\n");
                         return std::vector<std::string>{"update", rig.path("V1011-1012.upd")};
                     },
                     65},
        LanguageCase{"MeasureOk",
                     [] {
                         return test_program_locked({{400.0, 4'500'000'000}});
                     },
                     [](CliRig& rig) {
                         rig.directory.write_file("vlsetup.cfg",
                                                  settings_bytes("COM1", " 4", "8.00"));
                         return std::vector<std::string>{"measure"};
                     },
                     0},
        LanguageCase{"MeasureWithTheTestProgramAllowed",
                     [] { return with_controller(sim::presets::with_lock_byte(0xFF)); },
                     just({"measure"}), 65},
        LanguageCase{"MeasureAMotorThatNeverStarts", [] { return test_program_locked({}); },
                     just({"measure"}), 69},
        LanguageCase{"Ports", sound, just({"ports"}), 0},
        LanguageCase{"Sets", sound, just({"sets"}), 0}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

TEST(CliLanguage, AnUnknownLanguageIsABadCommandLineBeforeAnythingElse) {
    const LanguageEnvironment environment;
    const struct {
        std::vector<std::string> args;
        std::string value;  // as the refusal quotes it
    } cases[] = {
        {{"--lang", "xx", "read"}, "\"xx\""},
        {{"--lang=fr", "read"}, "\"fr\""},
        {{"read", "--lang", "EN"}, "\"EN\""},
        {{"--lang", "", "read"}, "\"\""},
        // Before the help and before any other fault of the command line.
        {{"--lang", "xx", "--help"}, "\"xx\""},
        {{"--lang", "xx", "frobnicate", "--bogus"}, "\"xx\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CliRig rig;
        const CliRun run = rig.run(c.args);
        EXPECT_EQ(run.status, 64);
        EXPECT_EQ(run.out, "");
        const std::string first_line = run.err.substr(0, run.err.find('\n'));
        EXPECT_TRUE(first_line.starts_with("vlsetup-cli: ")) << run.err;
        EXPECT_NE(first_line.find("--lang"), std::string::npos) << run.err;
        EXPECT_NE(first_line.find(c.value), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("\nRun with --help for more information.\n"), std::string::npos);
        EXPECT_EQ(rig.sim.controller().command_log_text(), "");
    }
}

TEST(CliLanguage, BothSpellingsOfTheFlagAndTheHelpInEnglish) {
    const CliRun german = CliRig().run({"read", "--lang=de"});
    const CliRun english = CliRig().run({"read", "--lang=en"});
    EXPECT_EQ(german.status, 0) << german.err;
    EXPECT_EQ(english.status, 0) << english.err;
    const CliRun help = CliRig().run({"--lang", "en", "write", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Exit codes:"), std::string::npos) << help.out;
    EXPECT_EQ(german_in(help.out), "") << help.out;
}

// The keys of readable "key: value" lines, in their order.
std::vector<std::string> line_keys(const std::string& text) {
    std::vector<std::string> keys;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        keys.push_back(line.substr(0, line.find(": ")));
    }
    return keys;
}

// The readable lines of read, diff and a dry run show each choice as the form does; the JSON
// documents carry the set file's German texts whatever the language.
TEST(CliLanguage, ReadableLinesShowTheChoicesAsTheFormDoesAndJsonKeepsTheSet) {
    const std::function<std::vector<std::string>(CliRig&)> commands[] = {
        just({"read"}),
        [](CliRig& rig) {
            ParamSet set = rig.read_set();
            set.brake = 1;
            set.signal_tolerance = 2;
            return std::vector<std::string>{"diff", rig.save("set.json", set)};
        },
        [](CliRig& rig) {
            ParamSet set = rig.read_set();
            set.signal_tolerance = 2;
            return std::vector<std::string>{"write", "--dry-run", rig.save("set.json", set)};
        },
    };
    for (const auto& command : commands) {
        const auto run = [&](std::vector<std::string> args) {
            CliRig rig;
            for (const std::string& word : command(rig)) {
                args.push_back(word);
            }
            return rig.run(args);
        };
        const CliRun german = run({});
        const CliRun english = run({"--lang", "en"});
        SCOPED_TRACE(german.out);
        EXPECT_EQ(english.status, german.status) << english.err;
        EXPECT_EQ(line_keys(english.out), line_keys(german.out));
        EXPECT_NE(german_in(german.out), "") << "the German lines show German choices";
        EXPECT_EQ(german_in(english.out), "") << english.out;
        EXPECT_EQ(run({"--lang", "en", "--json"}).out, run({"--json"}).out);
    }
}

// Without --lang the run takes VLSETUP_LANG, then the saved choice, as main passes them in; a
// value it does not know is told as a note (unless --quiet) and the run stays German.
TEST(CliLanguage, WithoutTheFlagTheVariableAndTheSavedChoiceSpeak) {
    const LanguageCase not_set_up{
        "NotSetUp", [] { return with_controller(sim::presets::not_set_up()); }, just({"read"}), 65};
    const CliRun german = run_case(not_set_up, {});
    const CliRun english = run_case(not_set_up, {"--lang", "en"});
    ASSERT_NE(german.err, english.err) << "the box has an English text";
    const auto run = [&](const std::vector<std::string>& args) {
        CliRig rig(not_set_up.options());
        rig.language_at_start = language_at_start;
        return rig.run(args);
    };
    const struct {
        const char* name;
        std::optional<std::string> variable;
        const char* settings;  // nullptr: no settings file
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"variable", "en", nullptr, {"read"}, english.err},
        {"flag before variable", "en", nullptr, {"--lang", "de", "read"}, german.err},
        {"settings file", std::nullopt, "language=en\n", {"read"}, english.err},
        {"variable before settings file", "de", "language=en\n", {"read"}, german.err},
        {"unknown variable, quiet", "fr", nullptr, {"--quiet", "read"}, german.err},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LanguageEnvironment environment;
        LanguageEnvironment::set_variable(c.variable);
        if (c.settings != nullptr) {
            environment.put_settings(c.settings);
        }
        const CliRun shown = run(c.args);
        EXPECT_EQ(shown.status, 65);
        EXPECT_EQ(shown.err, c.err);
    }
    // Told as a note when not quiet: the line names the variable and what it held.
    const LanguageEnvironment environment;
    LanguageEnvironment::set_variable("fr");
    const CliRun noted = run({"read"});
    EXPECT_EQ(noted.status, 65);
    const std::string first_line = noted.err.substr(0, noted.err.find('\n'));
    EXPECT_TRUE(first_line.starts_with("vlsetup-cli: ")) << noted.err;
    EXPECT_NE(first_line.find("VLSETUP_LANG"), std::string::npos) << noted.err;
    EXPECT_NE(first_line.find("fr"), std::string::npos) << noted.err;
    EXPECT_TRUE(noted.err.ends_with(german.err)) << noted.err;
}

}  // namespace
}  // namespace vl::test
