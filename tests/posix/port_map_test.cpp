// The ports file: which lines move a port, which are ignored, and where a name leads.

#include "posix/port_map.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "tests/posix/pty_port.h"

namespace vl::posix {
namespace {

struct ParseCase {
    const char* what;
    std::string text;
    PortMap expected;
};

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

TEST(LoadPortMap, SkipsAFileThatIsNotARegularFileWithoutBlocking) {
    test::TempDirectory fifo_directory;
    ASSERT_EQ(::mkfifo((fifo_directory.path() + "/vlsetup.ports").c_str(), 0600), 0);
    test::TempDirectory dir_directory;
    std::filesystem::create_directory(dir_directory.path() + "/vlsetup.ports");

    // Opening a fifo for reading would wait for a writer that never comes.
    EXPECT_TRUE(load_port_map(fifo_directory.path()).empty());
    EXPECT_TRUE(load_port_map(dir_directory.path()).empty());
}

}  // namespace
}  // namespace vl::posix
