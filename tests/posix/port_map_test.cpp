// The ports file: which lines move a port, which are ignored, and where a name leads.

#include "posix/port_map.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/posix/pty_port.h"

namespace vl::posix {
namespace {

struct ParseCase {
    const char* what;
    std::string text;
    PortMap expected;
};

// A map as the lines of a ports file, in port order.
std::string as_lines(const PortMap& map) {
    std::string lines;
    for (const auto& [name, path] : map) {
        lines += name + " " + path + "\n";
    }
    return lines;
}

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.what;
}

class ParsePortMap : public testing::TestWithParam<ParseCase> {};

TEST_P(ParsePortMap, KeepsGoodLinesAndIgnoresTheRest) {
    EXPECT_EQ(parse_port_map(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParsePortMap,
    testing::Values(
        ParseCase{"one_line", "COM5 /dev/ttyUSB0", {{"COM5", "/dev/ttyUSB0"}}},
        ParseCase{"by_id_path_and_crlf",
                  "COM6 /dev/serial/by-id/usb-X_A1-if00-port0\r\nCOM1\t/dev/ttyACM0\r\n",
                  {{"COM6", "/dev/serial/by-id/usb-X_A1-if00-port0"}, {"COM1", "/dev/ttyACM0"}}},
        ParseCase{"blanks_and_comments",
                  "\n# moved ports\n   # indented comment\n\n  COM8   /dev/ttyUSB1   # mine\n",
                  {{"COM8", "/dev/ttyUSB1"}}},
        ParseCase{"malformed_lines_ignored",
                  "COM5\nCOM9 /dev/x\nCOM0 /dev/x\nCOM10 /dev/x\ncom2 /dev/x\nLPT1 /dev/x\n"
                  "COM3 dev/relative\nCOM4 /dev/a /dev/b\n/dev/ttyUSB0 COM2\nCOM7 /dev/ok\n",
                  {{"COM7", "/dev/ok"}}},
        ParseCase{
            "later_line_wins", "COM2 /dev/first\nCOM2 /dev/second", {{"COM2", "/dev/second"}}},
        ParseCase{"empty_text", "", {}},
        ParseCase{"binary_garbage", std::string("\0\xff\x01 COM1 \x80\n", 11), {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(DevicePathFor, DefaultsToTheSerialPortsAndTakesOverrides) {
    const PortMap map{{"COM5", "/dev/ttyUSB0"}};
    EXPECT_EQ(device_path_for("COM1", map), "/dev/ttyS0");
    EXPECT_EQ(device_path_for("COM8", map), "/dev/ttyS7");
    EXPECT_EQ(device_path_for("COM5", map), "/dev/ttyUSB0");
    for (const char* name : {"", "COM0", "COM9", "com1", "COM1 ", "/dev/ttyS0"}) {
        EXPECT_EQ(device_path_for(name, map), std::nullopt) << name;
    }
}

TEST(LoadPortMap, ReadsTheFileOfTheStartDirectory) {
    test::TempDirectory directory;
    EXPECT_TRUE(load_port_map(directory.path()).empty());
    directory.write_file("vlsetup.ports", "COM4 /dev/ttyUSB3\n");
    EXPECT_EQ(load_port_map(directory.path()), (PortMap{{"COM4", "/dev/ttyUSB3"}}));
    EXPECT_EQ(load_port_map(directory.path() + "/"), (PortMap{{"COM4", "/dev/ttyUSB3"}}));
}

// load_port_map of directory run in a child process, so that a load that blocks fails the test
// instead of hanging it: the map's lines, or nothing when the load took longer than wait_ms.
std::optional<std::string> load_in_child(const std::string& directory, int wait_ms = 5000) {
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string lines = as_lines(load_port_map(directory));
        const bool sent =
            ::write(pipe_ends[1], lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    std::optional<std::string> lines;
    pollfd done{pipe_ends[0], POLLIN, 0};
    if (child > 0 && ::poll(&done, 1, wait_ms) > 0) {
        lines.emplace();
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0) {
            lines->append(buffer, static_cast<std::size_t>(got));
        }
    }
    if (child > 0) {
        ::kill(child, SIGKILL);  // already gone when the load returned
        ::waitpid(child, nullptr, 0);
    }
    ::close(pipe_ends[0]);
    return lines;
}

// Holds a write lease on a file: another open of it waits until the lease is given up, for
// the system's lease-break time (45 s as shipped) when the holder does not answer.
class LeasedFile {
  public:
    explicit LeasedFile(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        // The break notice would end this process; the test never answers it.
        previous_ = std::signal(SIGIO, SIG_IGN);
        leased_ = fd_ >= 0 && ::fcntl(fd_, F_SETLEASE, F_WRLCK) == 0;
    }
    ~LeasedFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        std::signal(SIGIO, previous_);
    }
    LeasedFile(const LeasedFile&) = delete;
    LeasedFile& operator=(const LeasedFile&) = delete;

    bool leased() const { return leased_; }

  private:
    int fd_ = -1;
    bool leased_ = false;
    void (*previous_)(int) = SIG_DFL;
};

const std::string kNoLines;

TEST(LoadPortMap, NeverWaitsForAFifoOrDirectory) {
    test::TempDirectory fifo_directory;
    const std::string fifo = fifo_directory.path() + "/vlsetup.ports";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test::TempDirectory dir_directory;
    std::filesystem::create_directory(dir_directory.path() + "/vlsetup.ports");

    // Opening a fifo for reading would wait for a writer that never comes.
    EXPECT_EQ(load_in_child(fifo_directory.path()), kNoLines) << "fifo without a writer";
    EXPECT_EQ(load_in_child(dir_directory.path()), kNoLines) << "directory";
    {
        // A writer that holds the fifo open and never writes: a read would wait for ever.
        const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        EXPECT_EQ(load_in_child(fifo_directory.path()), kNoLines) << "fifo with a silent writer";
        ::close(writer);
    }
}

TEST(LoadPortMap, NeverWaitsForARegularFileWhoseOpenWouldBlock) {
    // A regular file to fstat that still makes the reader wait, as /proc/kmsg does: another
    // program holds a lease on it.
    test::TempDirectory leased_directory;
    leased_directory.write_file("vlsetup.ports", "COM4 /dev/ttyUSB3\n");
    LeasedFile lease(leased_directory.path() + "/vlsetup.ports");
    if (!lease.leased()) {
        GTEST_SKIP() << "this file system takes no leases";
    }
    EXPECT_EQ(load_in_child(leased_directory.path()), kNoLines);
}

// Lines of comment that fill a ports file to at least size bytes.
std::string filler(std::size_t size) {
    const std::string line = "# " + std::string(61, '-') + "\n";
    std::string text;
    while (text.size() < size) {
        text += line;
    }
    return text;
}

struct BoundCase {
    const char* what;
    std::string text;
    PortMap expected;
};

void PrintTo(const BoundCase& c, std::ostream* out) {
    *out << c.what;
}

class LoadPortMapBound : public testing::TestWithParam<BoundCase> {};

TEST_P(LoadPortMapBound, ReadsOnlyTheFirstBytesAndDropsTheLineTheBoundCuts) {
    test::TempDirectory directory;
    directory.write_file("vlsetup.ports", GetParam().text);
    EXPECT_EQ(load_in_child(directory.path()), as_lines(GetParam().expected));
}

constexpr std::size_t kLimit = kPortsFileReadLimit;
const std::string kLine = "COM2 /dev/ttyUSB1\n";  // 18 bytes

INSTANTIATE_TEST_SUITE_P(
    Files, LoadPortMapBound,
    testing::Values(
        BoundCase{
            "line_before_the_bound_taken", kLine + filler(2 * kLimit), {{"COM2", "/dev/ttyUSB1"}}},
        BoundCase{"line_beyond_the_bound_ignored", filler(kLimit) + kLine, {}},
        BoundCase{"line_cut_by_the_bound_ignored",
                  std::string(kLimit - 10, '\n') + kLine + filler(100),
                  {}},
        BoundCase{"line_ending_at_the_bound_taken",
                  std::string(kLimit - kLine.size(), '\n') + kLine + filler(100),
                  {{"COM2", "/dev/ttyUSB1"}}},
        BoundCase{"file_of_exactly_the_bound_without_newline_taken",
                  std::string(kLimit - kLine.size() + 1, '\n') + kLine.substr(0, kLine.size() - 1),
                  {{"COM2", "/dev/ttyUSB1"}}},
        BoundCase{"later_line_beyond_the_bound_does_not_win",
                  kLine + filler(kLimit) + "COM2 /dev/late\n",
                  {{"COM2", "/dev/ttyUSB1"}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(LoadPortMap, AHugeSparseFileCostsOnlyItsFirstBytes) {
    test::TempDirectory directory;
    const std::string path = directory.path() + "/vlsetup.ports";
    directory.write_file("vlsetup.ports", "COM5 /dev/ttyUSB0\n");
    constexpr off_t kSize = off_t{6} << 30;  // far beyond what the program could hold in memory
    ASSERT_EQ(::truncate(path.c_str(), kSize), 0);
    {
        std::ofstream tail(path, std::ios::binary | std::ios::in | std::ios::out);
        tail.seekp(kSize - 20);
        tail << "\nCOM6 /dev/ttyUSB1\n";
    }
    ASSERT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(kSize));
    // A whole read would take seconds and gigabytes, or end in an abort; and it would take the
    // last line.
    EXPECT_EQ(load_in_child(directory.path()), std::string("COM5 /dev/ttyUSB0\n"));
}

}  // namespace
}  // namespace vl::posix
