// Moving a COM name in the ports file: which lines change, which stay, and what the file's
// place may hold for the change to be written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "posix/port_map.h"
#include "tests/posix/pty_port.h"

namespace vl::posix {
namespace {

// what also becomes the last part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct AssignCase {
    const char* what;
    std::string before;
    std::string after;  // COM5 moved onto /dev/new
};

// googletest finds this overload by the argument's type and prints the short name instead of both
// file texts.
void PrintTo(const AssignCase& c, std::ostream* out) {
    *out << c.what;
}

class WithPortAssigned : public testing::TestWithParam<AssignCase> {};

TEST_P(WithPortAssigned, ChangesOnlyTheLinesOfThePort) {
    // The new text is also parsed again, so an edit that looks right but does not make COM5
    // resolve to the new device fails too.
    const std::string after = with_port_assigned(GetParam().before, "COM5", "/dev/new");
    EXPECT_EQ(after, GetParam().after);
    EXPECT_EQ(device_path_for("COM5", parse_port_map(after)), "/dev/new");
}

// The first valid line of the port is edited in place and later valid ones are dropped. A line
// with two devices or a relative path is no assignment, so it stays and the new line goes to the
// end. COM55 must not match as COM5. A last line without an end gets one first, or the new entry
// would run into it.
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

// The file is read in binary so that the comparison sees its exact bytes. A file that cannot be
// opened gives an empty string.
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
    ASSERT_EQ(save_port_assignment(directory.path(), "COM6", "/dev/ttyUSB0", reason),
              SaveFailure::None)
        << reason;
    EXPECT_EQ(file_text(path), "COM6 /dev/ttyUSB0\n");

    // COM6 stands between two other lines here, so the expected text below also shows that the
    // changed line keeps its place.
    directory.write_file("vlsetup.ports", "# lab bench\nCOM6 /dev/ttyUSB0\nCOM2 /dev/ttyACM0\n");
    // The mode is set to one that can be told from a default: a save that writes a new file and
    // puts it in the old one's place has to carry the mode over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // The directory is given with a trailing slash this time and must lead to the same file.
    ASSERT_EQ(
        save_port_assignment(directory.path() + "/", "COM6", "/dev/serial/by-id/usb-X", reason),
        SaveFailure::None)
        << reason;
    EXPECT_EQ(file_text(path), "# lab bench\nCOM6 /dev/serial/by-id/usb-X\nCOM2 /dev/ttyACM0\n");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(other_names(directory.path()), std::vector<std::string>{});
}

TEST(SavePortAssignment, RefusesWhatTheFileMustNotHoldOrItsPlaceMustNotBe) {
    struct Case {
        const char* what;
        std::string port;
        std::string device;
        // This is a plain function pointer, so the lambdas in the table must not capture anything.
        void (*prepare)(const std::string& directory);
        SaveFailure failure;
        const char* reason_part;
    };
    const auto nothing = [](const std::string&) {};
    // A blank in the device would make a third word, and such a line no longer counts as an
    // assignment. The device with a line end would smuggle in a second line that assigns COM2.
    const Case cases[] = {
        {"port name", "COM9", "/dev/ttyUSB0", nothing, SaveFailure::BadArguments, "COM9"},
        {"relative device", "COM1", "ttyUSB0", nothing, SaveFailure::BadArguments, "absolute"},
        {"device with a blank", "COM1", "/dev/tty USB0", nothing, SaveFailure::BadArguments,
         "blanks"},
        {"device with a line end", "COM1", "/dev/a\nCOM2 /dev/b", nothing,
         SaveFailure::BadArguments, "control characters"},
        {"device with a control character", "COM1", "/dev/tty\x01x", nothing,
         SaveFailure::BadArguments, "control characters"},
        {"directory in its place", "COM1", "/dev/ttyUSB0",
         [](const std::string& d) { std::filesystem::create_directory(d + "/vlsetup.ports"); },
         SaveFailure::BadPortsFile, "not a regular file"},
        {"fifo in its place", "COM1", "/dev/ttyUSB0",
         [](const std::string& d) { ::mkfifo((d + "/vlsetup.ports").c_str(), 0600); },
         SaveFailure::BadPortsFile, "not a regular file"},
        {"file beyond the read limit", "COM1", "/dev/ttyUSB0",
         [](const std::string& d) {
             std::ofstream(d + "/vlsetup.ports") << std::string(kPortsFileReadLimit + 1, '\n');
         },
         SaveFailure::BadPortsFile, "64 KiB"},
        {"change that would pass the read limit", "COM1", "/dev/ttyUSB0",
         [](const std::string& d) {
             // This file can still be read, being 10 bytes under the limit. The new line "COM1
             // /dev/ttyUSB0" takes 18 bytes with its end, which would bring the file to 8 bytes
             // over, so the save is refused before it makes a file it could not read back.
             std::ofstream(d + "/vlsetup.ports") << std::string(kPortsFileReadLimit - 10, '\n');
         },
         SaveFailure::NotWritable, "larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDirectory directory;
        c.prepare(directory.path());
        const auto before = other_names(directory.path());
        std::string reason;
        // Opening a fifo for reading normally blocks until a writer comes, so a save that did this
        // would hang in the fifo case instead of returning a failure.
        EXPECT_EQ(save_port_assignment(directory.path(), c.port, c.device, reason), c.failure);
        EXPECT_NE(reason.find(c.reason_part), std::string::npos) << reason;
        // The prepare steps touch only the place of the ports file, so a further name after the
        // call is something the refused save left behind.
        EXPECT_EQ(other_names(directory.path()), before);
    }
}

TEST(SavePortAssignment, NeverFollowsALinkInTheFilesPlace) {
    test::TempDirectory directory;
    test::TempDirectory elsewhere;
    elsewhere.write_file("target", "precious\n");
    const std::string link = directory.path() + "/vlsetup.ports";
    // One target exists and the other does not. Writing through the first link would overwrite a
    // foreign file, and through the second would create one.
    for (const std::string& target : {elsewhere.path() + "/target", elsewhere.path() + "/none"}) {
        SCOPED_TRACE(target);
        // This removes the link itself and not its target. In the first round there is nothing to
        // remove, which is no error.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(target, link);
        std::string reason;
        EXPECT_EQ(save_port_assignment(directory.path(), "COM1", "/dev/ttyUSB0", reason),
                  SaveFailure::BadPortsFile);
        EXPECT_NE(reason.find("symbolic link"), std::string::npos) << reason;
        // The link must still be a link: renaming a new file over it would spare the target but
        // replace the link.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(other_names(directory.path()), std::vector<std::string>{});
    }
    EXPECT_EQ(file_text(elsewhere.path() + "/target"), "precious\n");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() + "/none"));
}

// Writers in parallel processes, each moving its own port again and again: every port ends on
// the device its writer gave it last. Without the change lock a writer that read the file
// before another's write puts back that port's older line.
TEST(SavePortAssignment, ParallelWritersKeepEachOthersChanges) {
    test::TempDirectory directory;
    constexpr int kRounds = 12;
    const auto device = [](int port, int round) {
        return "/dev/ttyUSB" + std::to_string(port) + "-" + std::to_string(round);
    };
    std::vector<pid_t> writers;
    for (int port = 1; port <= kPortCount; ++port) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports through its exit status, since a failed check in it would not reach
        // the parent's results. It leaves by _exit, so it runs no destructors on its copies of the
        // parent's objects and never goes on into the rest of the test.
        if (child == 0) {
            bool saved = true;
            for (int round = 0; round < kRounds; ++round) {
                std::string reason;
                // After the first failure saved stays false and the remaining rounds make no more
                // saves.
                saved =
                    saved && save_port_assignment(directory.path(), "COM" + std::to_string(port),
                                                  device(port, round), reason) == SaveFailure::None;
            }
            ::_exit(saved ? 0 : 1);
        }
        writers.push_back(child);
    }
    // The file is final only when every writer has ended, so all are waited for before it is read.
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << writer;
    }
    PortMap expected;
    for (int port = 1; port <= kPortCount; ++port) {
        // Rounds count from 0, so with 12 of them the last device of COM1 is /dev/ttyUSB1-11.
        expected["COM" + std::to_string(port)] = device(port, kRounds - 1);
    }
    EXPECT_EQ(load_port_map(directory.path()), expected);
    // Nothing but the ports file may remain, so a leftover temporary or lock file in this
    // directory fails the test.
    EXPECT_EQ(other_names(directory.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace vl::posix
