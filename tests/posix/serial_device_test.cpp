// The serial backend on a real terminal: a pseudo-terminal whose master side plays the
// adapter. Covers the settings as the other side sees them, the read time-outs, exclusive
// use, the missing modem lines of a pty and a line that goes away.

#include "posix/posix_serial_device.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <termios.h>

#include <csignal>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/posix/pty_port.h"

namespace vl::posix {
namespace {

using Clock = std::chrono::steady_clock;
using test::elapsed_ms;

// Gives each test a fresh pty with the device already open on it as COM3, but with no line
// settings or read time-outs set yet. Tests that need the line before the open, or a second
// device, build their own PtyOnCom3 instead.
class PtyDevice : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the bodies can rely on an
        // open device.
        ASSERT_TRUE(port.pty.ok());
        ASSERT_TRUE(device.open("COM3"));
    }

    // Must stay declared before device: the device's initializer reads port.directory, and
    // destruction in reverse order lets the device go while the pty and the ports file still
    // exist.
    test::PtyOnCom3 port;
    PosixSerialDevice device{port.directory.path()};
};

// The way the adapter port is configured: read what the driver has, set rate and frame.
LineSettings adapter_settings(PosixSerialDevice& device, uint32_t baud) {
    LineSettings settings;
    // EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns one.
    EXPECT_TRUE(device.get_line_settings(settings));
    settings.baud_rate = baud;
    settings.data_bits = 8;
    settings.parity = Parity::None;
    settings.stop_bits = StopBits::One;
    return settings;
}

// PtyDevice already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class AdapterRate : public PtyDevice, public testing::WithParamInterface<uint32_t> {};

TEST_P(AdapterRate, OtherSideSeesARaw8N1LineWithoutFlowControl) {
    ASSERT_TRUE(device.set_line_settings(adapter_settings(device, GetParam())));
    // Read through the master, so the check does not depend on the device's own get_line_settings.
    const termios t = port.pty.line_settings();
    // Rates other than 1200 are expected to be B19200; a further rate in the Values list needs its
    // own case here.
    const speed_t expected = GetParam() == 1200 ? B1200 : B19200;
    EXPECT_EQ(cfgetospeed(&t), expected);
    EXPECT_EQ(cfgetispeed(&t), expected);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS | HUPCL), 0U);
    // CLOCAL makes the driver ignore the carrier line, and without CREAD it would receive nothing.
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    // ICRNL would turn a received 0x0D into 0x0A and ISTRIP would clear the eighth bit, so binary
    // data would arrive changed.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), 0U);
    // ICANON would hold bytes back until a line end, and ISIG would swallow 0x03 as an interrupt
    // character.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0U);
    EXPECT_EQ(t.c_oflag & OPOST, 0U);
    // With VMIN and VTIME both zero the driver's read returns at once with whatever is there, so
    // any waiting has to be done by the device itself.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, AdapterRate, testing::Values(1200U, 19200U));

TEST_F(PtyDevice, SettingsRoundTripFieldByField) {
    LineSettings two_stop_bits{1200, 8, Parity::None, StopBits::Two};
    LineSettings with_flow_and_check{9600, 8, Parity::None, StopBits::One, true, true, true};
    LineSettings plain{19200};
    // The three run in turn on one open device, so each set must also clear what the one before it
    // left: the second stop bit goes in round two, the three flags in round three.
    for (const auto& wanted : {two_stop_bits, with_flow_and_check, plain}) {
        ASSERT_TRUE(device.set_line_settings(wanted)) << wanted.baud_rate;
        LineSettings seen;
        ASSERT_TRUE(device.get_line_settings(seen));
        EXPECT_EQ(seen, wanted) << wanted.baud_rate;
    }
}

// Whether the terminal itself keeps a 7-bit frame with parity; newer kernels force 8N on ptys.
bool pty_keeps_parity_frame(const std::string& slave_path) {
    const int fd = ::open(slave_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios t{};
    ::tcgetattr(fd, &t);
    // Clearing PARODD while setting PARENB selects even parity, the same frame as seven_even in
    // the test below.
    t.c_cflag = (t.c_cflag & ~(CSIZE | PARODD)) | CS7 | PARENB;
    ::tcsetattr(fd, TCSANOW, &t);
    termios seen{};
    ::tcgetattr(fd, &seen);
    ::close(fd);
    // tcsetattr reports success when it could make at least one of the changes, so only reading
    // the settings back tells whether the frame was kept.
    return (seen.c_cflag & (CSIZE | PARENB | PARODD)) == (CS7 | PARENB);
}

TEST(PosixSerialDevice, ASettingTheDriverDropsIsAFailure) {
    test::PtyOnCom3 port;
    ASSERT_TRUE(port.pty.ok());
    // The probe changes the terminal's frame itself, so it runs and closes its handle before the
    // device opens the line.
    const bool keeps = pty_keeps_parity_frame(port.pty.slave_path());
    PosixSerialDevice device(port.directory.path());
    ASSERT_TRUE(device.open("COM3"));
    const LineSettings seven_even{1200, 7, Parity::Even};
    // The expected result follows the kernel: success where the pty keeps 7E, failure where it
    // forces 8N.
    EXPECT_EQ(device.set_line_settings(seven_even), keeps);
    LineSettings seen;
    ASSERT_TRUE(device.get_line_settings(seen));
    // Where the frame was dropped, the device must report what the driver has and not echo the
    // request.
    EXPECT_EQ(seen == seven_even, keeps);
}

TEST_F(PtyDevice, RefusesSettingsItCannotMakeAndKeepsTheLineAsItWas) {
    ASSERT_TRUE(device.set_line_settings(adapter_settings(device, 19200)));
    // termios has no constant for 12345 baud, no one-and-a-half stop bits, and character sizes
    // only from CS5 to CS8.
    LineSettings odd_rate{12345};
    LineSettings one_and_half{1200, 8, Parity::None, StopBits::OneAndHalf};
    LineSettings nine_bits{1200, 9};
    for (const auto& refused : {odd_rate, one_and_half, nine_bits}) {
        EXPECT_FALSE(device.set_line_settings(refused));
    }
    const termios t = port.pty.line_settings();
    // Two of the refused settings ask for 1200 baud, so a setting applied in part before the
    // refusal would show up here as B1200.
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
}

TEST(PosixSerialDevice, FreshTerminalReportsNoFlowControlAfterOpen) {
    // A new pty starts cooked with XON/XOFF, which would eat the bytes 0x11 and 0x13.
    test::PtyOnCom3 port;
    ASSERT_TRUE(port.pty.ok());
    // Makes sure there is something to clear; if the pty started without IXON, the checks after
    // the open would prove nothing.
    ASSERT_NE(port.pty.line_settings().c_iflag & IXON, 0U);
    PosixSerialDevice device(port.directory.path());
    ASSERT_TRUE(device.open("COM3"));
    LineSettings settings;
    ASSERT_TRUE(device.get_line_settings(settings));
    // No set_line_settings came before this, so the open alone must have switched flow control
    // off.
    EXPECT_FALSE(settings.software_flow_control);
    EXPECT_FALSE(settings.hardware_flow_control);
    EXPECT_EQ(port.pty.line_settings().c_iflag & (IXON | IXOFF), 0U);
}

TEST_F(PtyDevice, BytesPassUnchangedBothWays) {
    ASSERT_TRUE(device.set_line_settings(adapter_settings(device, 19200)));
    // No more than 3 ms between bytes and 1000 ms in total, with nothing added per byte.
    ASSERT_TRUE(device.set_read_timeouts({3, 0, 1000}));
    std::string all_bytes;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        all_bytes += static_cast<char>(b);
    }
    ASSERT_TRUE(port.pty.send(all_bytes));
    std::vector<uint8_t> got(300, 0);
    ASSERT_EQ(device.read(got.data(), 256), 256U);
    EXPECT_EQ(std::string(got.begin(), got.begin() + 256), all_bytes);

    // The length is given because the text holds a zero byte; without it the string would stop
    // after five bytes. In cooked output \n would also become \r\n.
    const std::string sent("\x11\x13\r\n\x03\x00\xff", 7);
    for (char c : sent) {
        const auto byte = static_cast<uint8_t>(c);
        EXPECT_EQ(device.write(&byte, 1), 1U);
    }
    EXPECT_EQ(port.pty.receive(sent.size()), sent);
}

// A read under given time-outs while the other side sends scripted bytes.
struct TimeoutCase {
    const char* what;
    // In order: the longest gap between bytes, the time per requested byte and the constant time,
    // all in ms. Zero in all three means no limit.
    ReadTimeouts timeouts;
    std::vector<std::pair<int, std::string>> sends;  // delay from the start in ms, bytes
    std::size_t n;
    std::size_t expected_count;
    double at_least_ms;
    double below_ms;
};

void PrintTo(const TimeoutCase& c, std::ostream* out) {
    *out << c.what;
}

class ReadTimeout : public PtyDevice, public testing::WithParamInterface<TimeoutCase> {};

TEST_P(ReadTimeout, EndsOnTheFirstConditionMet) {
    const TimeoutCase& c = GetParam();
    ASSERT_TRUE(device.set_read_timeouts(c.timeouts));
    // Taken before the thread starts, so the send delays and the measured time share one origin.
    const auto start = Clock::now();
    std::thread sender([&] {
        for (const auto& [delay_ms, bytes] : c.sends) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(delay_ms));
            port.pty.send(bytes);
        }
    });
    std::vector<uint8_t> buffer(c.n, 0);
    const std::size_t count = device.read(buffer.data(), c.n);
    // Measured before the join, so sends still pending in the thread do not count as reading time.
    const double took = elapsed_ms(start);
    sender.join();
    EXPECT_EQ(count, c.expected_count);
    EXPECT_GE(took, c.at_least_ms);
    EXPECT_LT(took, c.below_ms);
}

// The total is time per byte times n plus the constant: {0, 20, 50} for 5 bytes gives 20 * 5 + 50
// = 150 ms. The gap counts only from the first byte, so a 20 ms gap still lets "x" arrive at 100
// ms; with "b" at 30 ms, a 300 ms gap ends the read at 330 ms. Where the total is 2000 ms, the
// 1000 ms upper bound fails a read that runs on to the total.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTimeout,
    testing::Values(
        TimeoutCase{"total_5ms_nothing_sent", {3, 0, 5}, {}, 20, 0, 5, 1000},
        TimeoutCase{"total_100ms_nothing_sent", {3, 0, 100}, {}, 20, 0, 100, 1000},
        TimeoutCase{"total_counts_per_byte", {0, 20, 50}, {}, 5, 0, 150, 1000},
        TimeoutCase{"gap_after_first_bytes_ends_early", {3, 0, 2000}, {{0, "ab"}}, 10, 2, 0, 1000},
        TimeoutCase{"bytes_within_interval_are_kept",
                    {300, 0, 5000},
                    {{0, "a"}, {30, "b"}},
                    10,
                    2,
                    330,
                    2500},
        TimeoutCase{"interval_waits_for_first_byte", {20, 0, 2000}, {{100, "x"}}, 1, 1, 100, 1000},
        TimeoutCase{"n_bytes_return_at_once", {3, 0, 2000}, {{0, "abc"}}, 3, 3, 0, 1000},
        TimeoutCase{"all_zero_waits_for_n", {0, 0, 0}, {{0, "ab"}, {100, "cd"}}, 4, 4, 100, 1500}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PosixSerialDevice, APortInUseCannotBeOpened) {
    test::PtyOnCom3 port;
    ASSERT_TRUE(port.pty.ok());
    PosixSerialDevice first(port.directory.path());
    PosixSerialDevice second(port.directory.path());
    ASSERT_TRUE(first.open("COM3"));
    EXPECT_FALSE(second.open("COM3"));
    EXPECT_FALSE(second.is_open());
    first.close();
    EXPECT_TRUE(second.open("COM3"));
    second.close();

    // Another program that holds the lock on the device.
    const int holder = ::open(port.pty.slave_path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // flock belongs to the open file description and not to the process, so a second handle in
    // this process conflicts just as another program's would.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(first.open("COM3"));
    ::close(holder);
    EXPECT_TRUE(first.open("COM3"));
}

TEST(PosixSerialDevice, NamesThatLeadToNoTerminalFail) {
    test::TempDirectory directory;
    directory.write_file("plain", "not a terminal");
    // COM1 leads to a path that does not exist and COM2 to a regular file; the other names tried
    // below are not port names at all.
    directory.write_file("vlsetup.ports", "COM1 " + directory.path() + "/missing\nCOM2 " +
                                              directory.path() + "/plain\n");
    PosixSerialDevice device(directory.path());
    for (const char* name : {"COM1", "COM2", "COM9", "", "/dev/null"}) {
        EXPECT_FALSE(device.open(name)) << name;
        EXPECT_FALSE(device.is_open()) << name;
    }
}

TEST(PosixSerialDevice, ReadsThePortsFileAtEachOpen) {
    test::PtyPort first;
    test::PtyPort second;
    test::TempDirectory directory;
    // Built before the ports file exists, so a device that read the file in its constructor would
    // not find COM3.
    PosixSerialDevice device(directory.path());
    directory.write_file("vlsetup.ports", "COM3 " + first.slave_path() + "\n");
    ASSERT_TRUE(device.open("COM3"));
    EXPECT_EQ(device.device_path(), first.slave_path());
    directory.write_file("vlsetup.ports", "COM3 " + second.slave_path() + "\n");
    // There is no close in between: opening an open device must move it to the new path.
    ASSERT_TRUE(device.open("COM3"));
    EXPECT_EQ(device.device_path(), second.slave_path());
}

TEST_F(PtyDevice, ModemLineCallsFailOnAPtyAndTheLineStillWorks) {
    // An arbitrary start value that shows whether the failed call wrote to its output.
    uint32_t status = 0xABCD;
    EXPECT_FALSE(device.set_dtr(true));
    EXPECT_FALSE(device.set_rts(false));
    EXPECT_FALSE(device.get_modem_status(status));
    EXPECT_EQ(status, 0xABCDU);
    // The rest of these settings is what the other tests set with success, so the refusal below
    // comes from dtr_control alone.
    LineSettings lowering = adapter_settings(device, 19200);
    lowering.dtr_control = ModemLineControl::Disable;
    EXPECT_FALSE(device.set_line_settings(lowering)) << "DTR cannot be lowered on a pty";
    device.set_break(true);
    device.set_break(false);

    const uint8_t byte = 0x55;
    EXPECT_EQ(device.write(&byte, 1), 1U);
    EXPECT_EQ(port.pty.receive(1), "\x55");
}

TEST_F(PtyDevice, AClosedDeviceRefusesEveryCall) {
    device.close();
    LineSettings settings;
    uint32_t status = 0;
    uint8_t byte = 0;
    EXPECT_FALSE(device.is_open());
    EXPECT_FALSE(device.get_line_settings(settings));
    EXPECT_FALSE(device.set_line_settings(LineSettings{1200}));
    EXPECT_FALSE(device.set_read_timeouts({}));
    EXPECT_FALSE(device.set_break(true));
    EXPECT_FALSE(device.get_modem_status(status));
    EXPECT_EQ(device.read(&byte, 1), 0U);
    EXPECT_EQ(device.write(&byte, 1), 0U);
}

TEST_F(PtyDevice, AVanishedLineFailsEveryCallWithoutHanging) {
    ASSERT_TRUE(device.set_read_timeouts({0, 0, 0}));  // would wait for ever on a live line
    EXPECT_TRUE(device.is_open());
    port.pty.close_master();
    // Asked before any read or write has failed, so is_open must look at the line and not just at
    // whether a handle is held.
    EXPECT_FALSE(device.is_open()) << "a hung-up line is not an open port";
    const auto start = Clock::now();
    uint8_t buffer[4] = {};
    LineSettings settings{19200};
    EXPECT_EQ(device.read(buffer, sizeof buffer), 0U);
    EXPECT_EQ(device.write(buffer, 1), 0U);
    EXPECT_FALSE(device.set_line_settings(settings));
    EXPECT_LT(elapsed_ms(start), 1000);
    device.close();
    EXPECT_FALSE(device.is_open());
}

TEST_F(PtyDevice, WriteIntoAFullBufferReturnsInsteadOfWaitingForTheLine) {
    // Nobody reads the other side: the driver's buffer fills and the write gives up.
    const std::vector<uint8_t> lots(1 << 20, 0x5A);
    const auto start = Clock::now();
    const std::size_t written = device.write(lots.data(), lots.size());
    // 1 MiB is more than the pty's buffer takes, so a short count is expected, but the part that
    // fitted must be reported.
    EXPECT_LT(written, lots.size());
    EXPECT_GT(written, 0U);
    EXPECT_LT(elapsed_ms(start), 1000);
}

// A terminal at 115200 baud, cooked, with echo: as a user's terminal program leaves a port.
void make_cooked_115200(const test::PtyPort& pty) {
    termios t = pty.line_settings();
    t.c_lflag |= ICANON | ECHO | ISIG;
    t.c_iflag |= ICRNL | IXON;
    t.c_oflag |= OPOST | ONLCR;
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    // Set through the master, which on Linux changes the slave's settings. A failure here leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(::tcsetattr(pty.master(), TCSANOW, &t), 0);
}

void expect_cooked_115200(const termios& t) {
    EXPECT_EQ(cfgetospeed(&t), B115200);
    EXPECT_EQ(cfgetispeed(&t), B115200);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), tcflag_t{ICANON | ECHO | ISIG});
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON), tcflag_t{ICRNL | IXON});
    EXPECT_EQ(t.c_oflag & (OPOST | ONLCR), tcflag_t{OPOST | ONLCR});
}

// The close puts the line back as the open found it, after the program ran it raw at 19200.
TEST(PosixSerialDevice, CloseLeavesTheLineAsTheOpenFoundIt) {
    test::PtyOnCom3 port;
    ASSERT_TRUE(port.pty.ok());
    // Must come before the open, since the settings found by the open are the ones the close has
    // to bring back.
    make_cooked_115200(port.pty);
    PosixSerialDevice device(port.directory.path());
    ASSERT_TRUE(device.open("COM3"));
    ASSERT_TRUE(device.set_line_settings(adapter_settings(device, 19200)));
    const uint8_t bytes[] = {0x55, 0xAA};
    EXPECT_EQ(device.write(bytes, sizeof bytes), sizeof bytes);
    const termios raw = port.pty.line_settings();
    // Shows that the line really was changed; otherwise the final check would pass on a device
    // that never touched it.
    ASSERT_EQ(cfgetospeed(&raw), B19200);
    ASSERT_EQ(raw.c_lflag & ICANON, 0u);
    device.close();
    expect_cooked_115200(port.pty.line_settings());
    // The bytes written before the close went out as they were written, raw.
    EXPECT_EQ(port.pty.receive(2), "\x55\xaa");
}

// A signal that ends the process puts the line back first, then ends it as it would have.
TEST(PosixSerialDevice, ASignalThatEndsTheProgramLeavesTheLineAsTheOpenFoundIt) {
    test::PtyOnCom3 port;
    ASSERT_TRUE(port.pty.ok());
    make_cooked_115200(port.pty);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Called in the child, so the test process keeps its own signal handling.
        restore_terminals_on_signals();
        PosixSerialDevice device(port.directory.path());
        LineSettings settings;
        // A failed EXPECT in the child does not reach the parent; only the way the child ends
        // does.
        const bool raw = device.open("COM3") && device.get_line_settings(settings) &&
                         device.set_line_settings(adapter_settings(device, 19200));
        // Neither way out of the child runs destructors, so the device's close cannot be what
        // restores the line, and the parent's temporary directory stays. A failed setup or a
        // swallowed signal ends in exit code 1, which the parent tells apart from death by signal.
        if (raw) {
            ::raise(SIGTERM);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended without the signal";
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    // The parent still holds the master, so the pty and its settings outlive the child.
    expect_cooked_115200(port.pty.line_settings());
}

}  // namespace
}  // namespace vl::posix
