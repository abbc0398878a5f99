// Reading a set file: a set is taken whole, through a link too; anything else is refused for what
// it is without being opened (a FIFO never makes the read wait), and a name beyond ASCII is a name
// like any other.

#include "app/param_set_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <variant>

#include "tests/params/params_rig.h"
#include "tests/posix/pty_port.h"

namespace vl::test {
namespace {

TEST(ParamSetFile, ReadsASetOrSaysWhyNot) {
    ParamsRig source(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    source.read_ok();
    const std::string& set = source.state.last_read_set;
    TempDirectory directory;
    const std::string named = "Satz f\xC3\xBCr M\xC3\xBCller.json";
    directory.write_file(named, set);
    // The largest set file read is 1 MiB; blanks after the text are still the set.
    directory.write_file("limit.json", set + std::string((1 << 20) - set.size(), ' '));
    directory.write_file("big.json", set + std::string((1 << 20) + 1 - set.size(), ' '));
    directory.write_file("broken.json", "{\"format\": 1,");
    std::filesystem::create_symlink(directory.path() + "/" + named,
                                    directory.path() + "/link.json");
    std::filesystem::create_symlink(directory.path() + "/none", directory.path() + "/gone.json");
    std::filesystem::create_directory(directory.path() + "/dir.json");
    ASSERT_EQ(::mkfifo((directory.path() + "/fifo.json").c_str(), 0600), 0);

    const struct {
        std::string name;
        bool missing;
        std::string refusal;  // "" for the set
    } cases[] = {
        {named, false, ""},
        {"link.json", false, ""},
        {"limit.json", false, ""},
        {"none.json", true, "no such file"},
        {"gone.json", true, "no such file"},
        {"dir.json", false, "not a parameter set file"},
        {"fifo.json", false, "not a parameter set file"},
        {"big.json", false, "not a parameter set file"},
        {"broken.json", false, "not a JSON document"},
    };
    for (const auto& c : cases) {
        const SetFileRead read = read_param_set_file(directory.path() + "/" + c.name);
        EXPECT_EQ(read.missing, c.missing) << c.name;
        if (c.refusal.empty()) {
            EXPECT_TRUE(std::holds_alternative<ParamSet>(read.result)) << c.name;
        } else {
            ASSERT_TRUE(std::holds_alternative<SetRefusal>(read.result)) << c.name;
            EXPECT_EQ(std::get<SetRefusal>(read.result).text(), c.refusal) << c.name;
        }
    }
}

}  // namespace
}  // namespace vl::test
