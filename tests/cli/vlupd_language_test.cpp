// vlupd in both languages: pack and check end with the same status and the same JSON keys, the
// program's message for a refused file is told in the language of the run, and an unknown
// --lang is a usage error before anything else.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/posix/pty_port.h"
#include "tests/support/german_text.h"
#include "tests/support/language_environment.h"
#include "update/update_messages.h"
#include "vlupd/vlupd.h"

namespace vl::test {
namespace {

using Json = nlohmann::json;

struct VlupdRun {
    int status = -1;
    std::string out;
    std::string err;
};

VlupdRun vlupd(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = pack::run_vlupd(args, out, err);
    return {status, out.str(), err.str()};
}

std::vector<std::string> keys_of(const std::string& document) {
    const Json parsed = Json::parse(document);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed.items()) {
        keys.push_back(key);
    }
    return keys;
}

TEST(VlupdLanguage, SameStatusAndKeysAndTheProgramsMessageInTheLanguageOfTheRun) {
    TempDirectory directory;
    // A file whose name fits no controller, one with a broken record, one the program takes, a
    // HEX file with a bad checksum and none at all.
    directory.write_file("V2011-2012.upd", "0040:0001\n");
    directory.write_file("V1011-1012.upd", "0040:0001\nxx\n");
    directory.write_file("V1011-1013.upd", "0040:0001\n");
    directory.write_file("bad.hex", ":0100000001FF\n");
    const auto path = [&](const char* name) { return directory.path() + "/" + name; };
    const std::vector<std::string> commands[] = {
        {"check", path("V2011-2012.upd")},
        {"check", "--json", path("V2011-2012.upd")},
        {"check", "--json", path("V1011-1012.upd")},
        {"check", path("V1011-1013.upd")},
        {"check", path("missing.upd")},
        {"pack", "--versions", "1011,1012", "--form", "plain", "-o", directory.path(),
         path("bad.hex")},
        {"pack", "--versions", "1011", "--form", "plain", "-o", directory.path(), path("bad.hex")},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(testing::PrintToString(command));
        std::vector<std::string> in_english{"--lang", "en"};
        in_english.insert(in_english.end(), command.begin(), command.end());
        const VlupdRun german = vlupd(command);
        const VlupdRun english = vlupd(in_english);
        EXPECT_EQ(english.status, german.status) << german.err;
        EXPECT_EQ(german_in(english.out + english.err), "") << english.out << english.err;
        if (Json::accept(german.out)) {
            EXPECT_EQ(keys_of(english.out), keys_of(german.out));
        }
    }
    // The program's own message for the file that fits no controller, in each language.
    const VlupdRun english = vlupd({"--lang", "en", "check", path("V2011-2012.upd")});
    const VlupdRun german = vlupd({"check", path("V2011-2012.upd")});
    EXPECT_NE(english.out.find(text_in(Language::English, TextId::UpdateFileNotCompatible)),
              std::string::npos)
        << english.out;
    EXPECT_NE(german.out.find(text_in(Language::German, TextId::UpdateFileNotCompatible)),
              std::string::npos)
        << german.out;
    EXPECT_EQ(current_language(), Language::German);
}

TEST(VlupdLanguage, AnUnknownLanguageIsABadCommandLineBeforeAnythingElse) {
    const LanguageEnvironment environment;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--lang", "xx", "check", "missing.upd"},
          std::vector<std::string>{"--lang=", "--help"},
          std::vector<std::string>{"--lang", "fr"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const VlupdRun run = vlupd(args);
        EXPECT_EQ(run.status, 64);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("vlupd: ")) << run.err;
        EXPECT_NE(run.err.substr(0, run.err.find('\n')).find("--lang"), std::string::npos)
            << run.err;
    }
}

}  // namespace
}  // namespace vl::test
