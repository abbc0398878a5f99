// Why a port failed: the call and errno each failure keeps, and the trace that VLSETUP_DEBUG
// asks for. Through real pseudo-terminals and device files.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "posix/posix_serial_device.h"
#include "tests/posix/pty_port.h"

namespace vl::posix {
namespace {

// The call and errno of a failure, as a test names them.
struct Failure {
    std::string call;
    int error_number;

    bool operator==(const Failure&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Failure& f) {
    return out << f.call << " errno " << f.error_number;
}

Failure failure_of(const PosixSerialDevice& device) {
    const SerialError error = device.last_error();
    return {error.call, error.error_number};
}

TEST(SerialError, EachFailedOpenKeepsItsCallAndErrno) {
    test::TempDirectory directory;
    test::PtyPort held;
    ASSERT_TRUE(held.ok());
    directory.write_file("plain", "not a terminal");
    directory.write_file("vlsetup.ports", "COM1 " + directory.path() + "/missing\n" + "COM2 " +
                                              directory.path() + "/plain\n" + "COM4 /dev/null\n" +
                                              "COM3 " + held.slave_path());
    // Another program holds the lock on the device.
    const int holder = ::open(held.slave_path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    struct Case {
        const char* port;
        Failure expected;
    };
    const Case cases[] = {
        {"COM1", {"open", ENOENT}},   {"COM2", {"isatty", ENOTTY}},
        {"COM4", {"isatty", ENOTTY}}, {"COM3", {"flock", EWOULDBLOCK}},
        {"COM9", {"port map", 0}},
    };
    PosixSerialDevice device(directory.path());
    for (const Case& c : cases) {
        EXPECT_FALSE(device.open(c.port)) << c.port;
        EXPECT_EQ(failure_of(device), c.expected) << c.port;
        const int e = c.expected.error_number;
        EXPECT_EQ(device.last_error().reason,
                  e != 0 ? std::string(std::strerror(e)) : "no device for this port name")
            << c.port;
    }
    ::close(holder);
}

TEST(SerialError, KeepsTheLatestFailureUntilTheNextOpen) {
    test::PtyOnCom3 port;
    ASSERT_TRUE(port.pty.ok());
    PosixSerialDevice device(port.directory.path());
    EXPECT_EQ(device.last_error(), SerialError{});
    EXPECT_EQ(device.last_error().reason, "no failure recorded");

    EXPECT_FALSE(device.open("COM1 "));
    ASSERT_TRUE(device.open("COM3"));
    EXPECT_EQ(device.last_error(), SerialError{}) << "a successful open starts afresh";

    uint32_t status = 0;
    EXPECT_FALSE(device.get_modem_status(status));  // a pty has no modem lines
    EXPECT_EQ(failure_of(device), (Failure{"ioctl(TIOCMGET)", ENOTTY}));
    EXPECT_FALSE(device.set_line_settings(LineSettings{12345}));
    EXPECT_EQ(failure_of(device), (Failure{"set_line_settings", 0}));
    LineSettings settings;
    EXPECT_TRUE(device.get_line_settings(settings));
    EXPECT_EQ(failure_of(device), (Failure{"set_line_settings", 0})) << "success keeps it";

    port.pty.close_master();
    uint8_t byte = 0x55;
    EXPECT_EQ(device.read(&byte, 1), 0U);
    EXPECT_EQ(device.last_error(), (SerialError{"read", 0, "the line has hung up"}));
    EXPECT_EQ(device.write(&byte, 1), 0U);
    EXPECT_EQ(failure_of(device), (Failure{"write", EIO}));

    device.close();
    EXPECT_FALSE(device.set_dtr(true));
    EXPECT_EQ(device.last_error(), (SerialError{"set_dtr", 0, "port is not open"}));
}

// Runs open("COM3") in a child process under the user nobody: the failure it saw, or nothing
// when the child could not become nobody.
std::optional<Failure> open_as_nobody(const std::string& start_directory) {
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(2);
        }
        PosixSerialDevice device(start_directory);
        const bool opened = device.open("COM3");
        const SerialError error = device.last_error();
        const std::string answer =
            opened ? "opened" : error.call + " " + std::to_string(error.error_number);
        const bool sent = ::write(pipe_ends[1], answer.data(), answer.size()) ==
                          static_cast<ssize_t>(answer.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    std::string answer;
    char buffer[128];
    ssize_t got = 0;
    while (child > 0 && (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0) {
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    if (child <= 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    std::istringstream words(answer);
    Failure failure{"", 0};
    words >> failure.call >> failure.error_number;
    return failure;
}

TEST(SerialError, RightsAndExclusiveUseOfAnotherUserAreToldApart) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to open the port as another user";
    }
    test::PtyOnCom3 port;
    ASSERT_TRUE(port.pty.ok());
    ASSERT_EQ(::chmod(port.directory.path().c_str(), 0755), 0);

    // A terminal belongs to the user who made it: nobody has no rights on it.
    EXPECT_EQ(open_as_nobody(port.directory.path()), (Failure{"open", EACCES}));

    // With rights, a terminal held in exclusive mode refuses every other user but root.
    ASSERT_EQ(::chmod(port.pty.slave_path().c_str(), 0666), 0);
    EXPECT_EQ(open_as_nobody(port.directory.path()), (Failure{"opened", 0}));
    PosixSerialDevice holder(port.directory.path());
    ASSERT_TRUE(holder.open("COM3"));
    EXPECT_EQ(open_as_nobody(port.directory.path()), (Failure{"open", EBUSY}));
}

// Sends what this process writes to stderr into a file while it lives.
class StderrCapture {
  public:
    StderrCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and gives its lines.
    std::vector<std::string> lines() {
        restore();
        std::vector<std::string> lines;
        std::rewind(file_);
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, file_) != nullptr) {
            lines.emplace_back(buffer);
        }
        return lines;
    }

  private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }

    std::FILE* file_;
    int saved_ = -1;
};

// VLSETUP_DEBUG set to value (nothing: unset) while it lives.
class DebugVariable {
  public:
    explicit DebugVariable(const char* value) {
        if (const char* old = std::getenv("VLSETUP_DEBUG")) {
            saved_ = old;
        }
        set(value);
    }
    ~DebugVariable() { set(saved_ ? saved_->c_str() : nullptr); }
    DebugVariable(const DebugVariable&) = delete;
    DebugVariable& operator=(const DebugVariable&) = delete;

    static void set(const char* value) {
        if (value != nullptr) {
            ::setenv("VLSETUP_DEBUG", value, 1);
        } else {
            ::unsetenv("VLSETUP_DEBUG");
        }
    }

  private:
    std::optional<std::string> saved_;
};

// The trace of an open, a failing call, a close and a failed open, without the lines of
// best-effort calls (which of those fail depends on the driver).
std::vector<std::string> traced_session(const char* debug_value) {
    test::PtyOnCom3 port;
    std::optional<DebugVariable> variable(debug_value);
    PosixSerialDevice device(port.directory.path());
    variable.reset();  // read once, when the device is made
    StderrCapture capture;
    uint32_t status = 0;
    if (device.open("COM3")) {
        device.get_modem_status(status);  // fails on a pty: there are no modem lines
        device.close();
    }
    port.directory.write_file("vlsetup.ports", "COM3 " + port.directory.path() + "/gone\n");
    device.open("COM3");
    std::vector<std::string> lines;
    for (const std::string& line : capture.lines()) {
        if (line.find(", ignored: ") == std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(SerialTrace, TracesEachOpenCloseAndFailureOnALineWhenAsked) {
    const std::vector<std::string> lines = traced_session("1");
    ASSERT_EQ(lines.size(), 4U) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("vlsetup serial: port \"COM3\" (/dev/pts/", 0), 0U) << lines[0];
    const std::string subject = lines[0].substr(0, lines[0].find("): ") + 3);
    EXPECT_EQ(lines[0], subject + "opened\n");
    EXPECT_EQ(lines[1],
              subject + "ioctl(TIOCMGET) failed: errno 25 (Inappropriate ioctl for device)\n");
    EXPECT_EQ(lines[2], subject + "closed\n");
    EXPECT_NE(lines[3].find("/gone): open failed: errno 2 (No such file or directory)\n"),
              std::string::npos)
        << lines[3];
}

TEST(SerialTrace, TracesNothingUnlessAskedWhenTheDeviceIsMade) {
    for (const char* value : {static_cast<const char*>(nullptr), "", "0"}) {
        EXPECT_EQ(traced_session(value), std::vector<std::string>{}) << (value ? value : "unset");
    }
    // Asked only after the device was made.
    test::PtyOnCom3 port;
    PosixSerialDevice device(port.directory.path());
    DebugVariable variable("1");
    StderrCapture capture;
    EXPECT_FALSE(device.open("COM9"));
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vl::posix
