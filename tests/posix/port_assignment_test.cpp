// Moving a COM name in the ports file: which lines change, which stay, and what the file's
// place may hold for the change to be written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "posix/port_map.h"
#include "tests/posix/pty_port.h"

namespace vl::posix {
namespace {

struct AssignCase {
    const char* what;
    std::string before;
    std::string after;  // COM5 moved onto /dev/new
};

void PrintTo(const AssignCase& c, std::ostream* out) {
    *out << c.what;
}

class WithPortAssigned : public testing::TestWithParam<AssignCase> {};

TEST_P(WithPortAssigned, ChangesOnlyTheLinesOfThePort) {
    const std::string after = with_port_assigned(GetParam().before, "COM5", "/dev/new");
    EXPECT_EQ(after, GetParam().after);
    EXPECT_EQ(device_path_for("COM5", parse_port_map(after)), "/dev/new");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WithPortAssigned,
    testing::Values(
        AssignCase{"empty_file", "", "COM5 /dev/new\n"},
        AssignCase{"added_after_a_last_line_without_end", "# mine\nCOM1 /dev/ttyUSB0",
                   "# mine\nCOM1 /dev/ttyUSB0\nCOM5 /dev/new\n"},
        AssignCase{"device_word_replaced_blanks_comment_and_crlf_kept",
                   "COM1 /dev/a\r\n  COM5\t/dev/old   # the red one\r\nCOM6 /dev/b\r\n",
                   "COM1 /dev/a\r\n  COM5\t/dev/new   # the red one\r\nCOM6 /dev/b\r\n"},
        AssignCase{"later_lines_of_the_port_go", "COM5 /dev/one\nCOM2 /dev/x\nCOM5 /dev/two\n",
                   "COM5 /dev/new\nCOM2 /dev/x\n"},
        AssignCase{"comments_and_foreign_lines_of_the_port_stay",
                   "# COM5 /dev/commented\nCOM5 /dev/a /dev/b\nCOM5 relative\nCOM55 /dev/x\n",
                   "# COM5 /dev/commented\nCOM5 /dev/a /dev/b\nCOM5 relative\nCOM55 /dev/x\n"
                   "COM5 /dev/new\n"}),
    [](const auto& info) { return std::string(info.param.what); });

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in directory other than the ports file: none may be left behind by a save.
std::vector<std::string> other_names(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().filename() != "vlsetup.ports") {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

TEST(SavePortAssignment, CreatesTheFileOrRewritesItKeepingItsOtherLinesAndMode) {
    test::TempDirectory directory;
    const std::string path = directory.path() + "/vlsetup.ports";
    std::string reason;
    ASSERT_TRUE(save_port_assignment(directory.path(), "COM6", "/dev/ttyUSB0", reason)) << reason;
    EXPECT_EQ(file_text(path), "COM6 /dev/ttyUSB0\n");

    directory.write_file("vlsetup.ports", "# lab bench\nCOM6 /dev/ttyUSB0\nCOM2 /dev/ttyACM0\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(
        save_port_assignment(directory.path() + "/", "COM6", "/dev/serial/by-id/usb-X", reason))
        << reason;
    EXPECT_EQ(file_text(path), "# lab bench\nCOM6 /dev/serial/by-id/usb-X\nCOM2 /dev/ttyACM0\n");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(other_names(directory.path()), std::vector<std::string>{});
}

TEST(SavePortAssignment, RefusesWhatTheFileMustNotHoldOrItsPlaceMustNotBe) {
    struct Case {
        const char* what;
        std::string port;
        std::string device;
        void (*prepare)(const std::string& directory);
        const char* reason_part;
    };
    const auto nothing = [](const std::string&) {};
    const Case cases[] = {
        {"port name", "COM9", "/dev/ttyUSB0", nothing, "COM9"},
        {"relative device", "COM1", "ttyUSB0", nothing, "absolute"},
        {"device with a blank", "COM1", "/dev/tty USB0", nothing, "blanks"},
        {"device with a line end", "COM1", "/dev/a\nCOM2 /dev/b", nothing, "blanks"},
        {"directory in its place", "COM1", "/dev/ttyUSB0",
         [](const std::string& d) { std::filesystem::create_directory(d + "/vlsetup.ports"); },
         "not a regular file"},
        {"file beyond the read limit", "COM1", "/dev/ttyUSB0",
         [](const std::string& d) {
             std::ofstream(d + "/vlsetup.ports") << std::string(kPortsFileReadLimit + 1, '\n');
         },
         "64 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDirectory directory;
        c.prepare(directory.path());
        const auto before = other_names(directory.path());
        std::string reason;
        EXPECT_FALSE(save_port_assignment(directory.path(), c.port, c.device, reason));
        EXPECT_NE(reason.find(c.reason_part), std::string::npos) << reason;
        EXPECT_EQ(other_names(directory.path()), before);
    }
}

TEST(SavePortAssignment, NeverFollowsALinkInTheFilesPlace) {
    test::TempDirectory directory;
    test::TempDirectory elsewhere;
    elsewhere.write_file("target", "precious\n");
    const std::string link = directory.path() + "/vlsetup.ports";
    for (const std::string& target : {elsewhere.path() + "/target", elsewhere.path() + "/none"}) {
        SCOPED_TRACE(target);
        std::filesystem::remove(link);
        std::filesystem::create_symlink(target, link);
        std::string reason;
        EXPECT_FALSE(save_port_assignment(directory.path(), "COM1", "/dev/ttyUSB0", reason));
        EXPECT_NE(reason.find("symbolic link"), std::string::npos) << reason;
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(other_names(directory.path()), std::vector<std::string>{});
    }
    EXPECT_EQ(file_text(elsewhere.path() + "/target"), "precious\n");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() + "/none"));
}

}  // namespace
}  // namespace vl::posix
