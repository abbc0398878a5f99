#include "posix/posix_serial_device.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/port_inventory.h"
#include "posix/monotonic_time.h"
#include "posix/port_map.h"
#include "posix/termios_settings.h"

namespace vl::posix {
namespace {

// Far beyond any time-out the program sets; keeps the deadline arithmetic from overflowing.
constexpr uint64_t kLongestTotalMs = uint64_t{1} << 40;

constexpr short kEndEvents = POLLERR | POLLHUP | POLLNVAL;

// Set to anything but "" or "0", it traces each open, close and failure to stderr.
constexpr const char* kDebugVariable = "VLSETUP_DEBUG";

constexpr TextId kNotOpen = TextId::LineSerialNotOpen;
constexpr TextId kHungUp = TextId::LineSerialHungUp;

bool debug_asked() {
    const char* value = std::getenv(kDebugVariable);
    return value != nullptr && value[0] != '\0' && std::string_view(value) != "0";
}

// call failed with error_number, in the system's words.
SerialError system_failure(const char* call, int error_number) {
    return SerialError{call, error_number, std::system_category().message(error_number)};
}

std::string describe(const SerialError& error) {
    if (error.error_number == 0) {
        return error.reason;
    }
    return "errno " + std::to_string(error.error_number) + " (" + error.reason + ")";
}

int64_t total_deadline(const ReadTimeouts& timeouts, std::size_t n, int64_t start) {
    const uint64_t per_byte = timeouts.total_multiplier_ms;
    const uint64_t count = std::min<uint64_t>(n, kLongestTotalMs);
    const uint64_t total = std::min(per_byte * count + timeouts.total_constant_ms, kLongestTotalMs);
    return total == 0 ? -1 : start + static_cast<int64_t>(total) * kNanosPerMilli;
}

// The earlier of two deadlines, where a negative one means none.
int64_t earlier(int64_t a, int64_t b) {
    if (a < 0) {
        return b;
    }
    if (b < 0) {
        return a;
    }
    return std::min(a, b);
}

}  // namespace

PosixSerialDevice::PosixSerialDevice(std::string start_directory)
    : start_directory_(std::move(start_directory)), trace_(debug_asked()) {}

PosixSerialDevice::~PosixSerialDevice() {
    close();
}

bool PosixSerialDevice::open(const std::string& name) {
    close();
    last_error_ = SerialError{};
    subject_ = "port \"" + name + "\"";
    const bool names_device = accept_device_paths_ && name.starts_with('/');
    if (names_device && !is_device_path(name)) {
        return fail_with("port map", TextId::LineSerialNoDevicePath);
    }
    const PortsFile ports = names_device ? PortsFile{} : read_ports_file(start_directory_);
    if (!ports.usable()) {
        // A port moved by a file read only in part could open another device than the one meant.
        return record(SerialError{std::string(kPortMapCall), 0, first_problem(ports)});
    }
    const auto path = names_device ? std::optional(name) : device_path_for(name, ports.map);
    if (!path) {
        return fail_with("port map", TextId::LineSerialNoDevice);
    }
    subject_ += " (" + *path + ")";
    const int fd = ::open(path->c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return fail("open");
    }
    if (!claim_terminal(fd)) {
        ::close(fd);  // the failure that counts is recorded; a failing close adds nothing
        return false;
    }
    original_ = capture_terminal_state(fd);
    make_port_raw(fd);
    ask_for_low_latency(fd);
    fd_ = fd;
    keep_for_signals(fd_, original_);
    device_path_ = *path;
    timeouts_ = ReadTimeouts{};
    trace("opened");
    return true;
}

bool PosixSerialDevice::claim_terminal(int fd) {
    if (::isatty(fd) == 0) {
        return fail("isatty");
    }
    // flock keeps out every program that also locks the port (root included); TIOCEXCL
    // keeps out any further open of the terminal by a program without root rights.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return fail("flock");
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        return fail("ioctl(TIOCEXCL)");
    }
    return true;
}

// A freshly opened terminal is cooked (echo, line editing, XON/XOFF); the port starts as a
// raw byte line. Best effort: a port that refuses it fails its settings calls later with the
// message that belongs to them.
void PosixSerialDevice::make_port_raw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        note_ignored("tcgetattr");
        return;
    }
    make_raw_line(t);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        note_ignored("tcsetattr");
    }
}

// USB adapters hold received bytes back for their latency timer (16 ms as shipped), long
// past the 3 ms interval between reply bytes. Asking for low latency is best effort: plain
// UARTs and pseudo-terminals do not know the request.
void PosixSerialDevice::ask_for_low_latency(int fd) {
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0) {
        note_ignored("ioctl(TIOCGSERIAL)");
        return;
    }
    if ((serial.flags & ASYNC_LOW_LATENCY) != 0) {
        return;
    }
    serial.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd, TIOCSSERIAL, &serial) != 0) {
        note_ignored("ioctl(TIOCSSERIAL)");
        return;
    }
    asked_low_latency_ = true;
}

// The driver's usual latency again, as the open found it.
void PosixSerialDevice::give_up_low_latency() {
    if (!asked_low_latency_) {
        return;
    }
    asked_low_latency_ = false;
    serial_struct serial{};
    if (::ioctl(fd_, TIOCGSERIAL, &serial) != 0) {
        note_ignored("ioctl(TIOCGSERIAL)");
        return;
    }
    serial.flags &= ~ASYNC_LOW_LATENCY;
    if (::ioctl(fd_, TIOCSSERIAL, &serial) != 0) {
        note_ignored("ioctl(TIOCSSERIAL)");
    }
}

void PosixSerialDevice::close() {
    if (fd_ < 0) {
        return;
    }
    forget_for_signals(fd_);
    if (is_open()) {
        restore_terminal_state(fd_, original_);
        give_up_low_latency();
    }
    asked_low_latency_ = false;
    // The exclusive mode belongs to the terminal, not to this descriptor: a pseudo-terminal
    // whose other side stays open would keep refusing the next open without this.
    if (::ioctl(fd_, TIOCNXCL) != 0) {
        note_ignored("ioctl(TIOCNXCL)");  // a line that has gone takes no more requests
    }
    if (::close(fd_) != 0) {
        note_ignored("close");  // the descriptor is gone either way
    }
    fd_ = -1;
    device_path_.clear();
    trace("closed");
}

bool PosixSerialDevice::is_open() const {
    if (fd_ < 0) {
        return false;
    }
    // A live terminal in local mode never reports a hang-up; one whose device has gone (or a
    // pseudo-terminal whose other side has closed) does, at once and for good.
    pollfd port{fd_, 0, 0};
    return ::poll(&port, 1, 0) <= 0 || (port.revents & kEndEvents) == 0;
}

bool PosixSerialDevice::get_line_settings(LineSettings& settings) {
    termios t{};
    if (fd_ < 0) {
        return fail_with("get_line_settings", kNotOpen);
    }
    if (::tcgetattr(fd_, &t) != 0) {
        return fail("tcgetattr");
    }
    settings = line_settings_from(t);
    return true;
}

bool PosixSerialDevice::set_line_settings(const LineSettings& settings) {
    if (fd_ < 0) {
        return fail_with("set_line_settings", kNotOpen);
    }
    termios wanted{};
    if (::tcgetattr(fd_, &wanted) != 0) {
        return fail("tcgetattr");
    }
    if (!apply_line_settings(settings, wanted)) {
        return fail_with("set_line_settings", TextId::LineSerialNoSuchLine);
    }
    termios seen{};
    if (::tcsetattr(fd_, TCSANOW, &wanted) != 0) {
        return fail("tcsetattr");
    }
    if (::tcgetattr(fd_, &seen) != 0) {
        return fail("tcgetattr");
    }
    if (!same_line_settings(wanted, seen)) {
        return fail_with("tcsetattr", TextId::LineSerialSettingsNotTaken);
    }
    int lowered = 0;
    if (settings.dtr_control == ModemLineControl::Disable) {
        lowered |= TIOCM_DTR;
    }
    if (settings.rts_control == ModemLineControl::Disable) {
        lowered |= TIOCM_RTS;
    }
    return lowered == 0 || change_modem_lines("set_line_settings", false, lowered);
}

bool PosixSerialDevice::set_read_timeouts(const ReadTimeouts& timeouts) {
    if (fd_ < 0) {
        return fail_with("set_read_timeouts", kNotOpen);
    }
    timeouts_ = timeouts;
    return true;
}

bool PosixSerialDevice::set_dtr(bool level) {
    return change_modem_lines("set_dtr", level, TIOCM_DTR);
}

bool PosixSerialDevice::set_rts(bool level) {
    return change_modem_lines("set_rts", level, TIOCM_RTS);
}

bool PosixSerialDevice::set_break(bool on) {
    if (fd_ < 0) {
        return fail_with("set_break", kNotOpen);
    }
    if (::ioctl(fd_, on ? TIOCSBRK : TIOCCBRK, static_cast<void*>(nullptr)) != 0) {
        return fail(on ? "ioctl(TIOCSBRK)" : "ioctl(TIOCCBRK)");
    }
    return true;
}

bool PosixSerialDevice::get_modem_status(uint32_t& status) {
    int lines = 0;
    if (fd_ < 0) {
        return fail_with("get_modem_status", kNotOpen);
    }
    if (::ioctl(fd_, TIOCMGET, &lines) != 0) {
        return fail("ioctl(TIOCMGET)");
    }
    status =
        ((lines & TIOCM_CTS) != 0 ? kModemCtsOn : 0) | ((lines & TIOCM_DSR) != 0 ? kModemDsrOn : 0);
    return true;
}

std::size_t PosixSerialDevice::read(uint8_t* data, std::size_t n) {
    if (fd_ < 0) {
        fail_with("read", kNotOpen);
        return 0;
    }
    if (n == 0) {
        return 0;
    }
    const int64_t total_end = total_deadline(timeouts_, n, monotonic_ns());
    std::size_t got = 0;
    int64_t last_byte_ns = 0;
    bool line_ended = false;
    for (;;) {
        const ssize_t count = ::read(fd_, data + got, n - got);
        if (count > 0) {
            got += static_cast<std::size_t>(count);
            last_byte_ns = monotonic_ns();
            if (got == n) {
                return got;
            }
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // With VMIN and VTIME 0 a terminal answers 0 when nothing is waiting; a hang-up also
        // reads as 0 and is told apart by the poll events below. Any error ends the read.
        if (count < 0 && errno != EAGAIN) {
            fail("read");
            return got;
        }
        if (line_ended) {
            fail_with("read", kHungUp);
            return got;
        }
        int64_t deadline = total_end;
        if (got > 0 && timeouts_.interval_ms > 0) {
            deadline = earlier(deadline, last_byte_ns + timeouts_.interval_ms * kNanosPerMilli);
        }
        const auto events = wait_for(POLLIN, deadline);
        if (!events || *events == 0) {
            return got;  // a time-out is no failure: the caller judges the count
        }
        // A vanished port: take what the driver still holds, then stop.
        line_ended = (*events & kEndEvents) != 0;
    }
}

std::size_t PosixSerialDevice::write(const uint8_t* data, std::size_t n) {
    if (fd_ < 0) {
        fail_with("write", kNotOpen);
        return 0;
    }
    const int64_t deadline = monotonic_ns() + kWriteWaitMs * kNanosPerMilli;
    std::size_t done = 0;
    while (done < n) {
        const ssize_t count = ::write(fd_, data + done, n - done);
        if (count > 0) {
            done += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && errno != EAGAIN) {
            fail("write");
            break;
        }
        const auto events = wait_for(POLLOUT, deadline);
        if (!events) {
            break;
        }
        if (*events == 0) {
            record(system_failure("write", EAGAIN));  // the driver's buffer stayed full
            break;
        }
        if ((*events & kEndEvents) != 0) {
            fail_with("write", kHungUp);
            break;
        }
    }
    return done;
}

bool PosixSerialDevice::change_modem_lines(const char* operation, bool raise, int lines) {
    if (fd_ < 0) {
        return fail_with(operation, kNotOpen);
    }
    // One request per change: the driver sets or clears exactly these lines, so no
    // read-modify-write can race with another line's change.
    if (::ioctl(fd_, raise ? TIOCMBIS : TIOCMBIC, &lines) != 0) {
        return fail(raise ? "ioctl(TIOCMBIS)" : "ioctl(TIOCMBIC)");
    }
    return true;
}

std::optional<short> PosixSerialDevice::wait_for(short events, int64_t deadline_ns) {
    for (;;) {
        timespec remaining{};
        timespec* limit = nullptr;
        if (deadline_ns >= 0) {
            // A deadline already past still gets one look: a thread held back by a busy
            // machine takes the bytes that came meanwhile, as the kernel's poll does after a
            // late wake-up.
            remaining = to_timespec(std::max<int64_t>(deadline_ns - monotonic_ns(), 0));
            limit = &remaining;
        }
        pollfd port{fd_, events, 0};
        const int ready = ::ppoll(&port, 1, limit, nullptr);
        if (ready >= 0) {
            return ready > 0 ? port.revents : short{0};
        }
        if (errno != EINTR) {
            fail("ppoll");
            return std::nullopt;
        }
    }
}

bool PosixSerialDevice::fail(const char* call) {
    return record(system_failure(call, errno));
}

bool PosixSerialDevice::fail_with(const char* call, TextId reason) {
    return record(SerialError{call, 0, std::string(text(reason))});
}

bool PosixSerialDevice::record(SerialError error) {
    trace(error.call + " failed: " + describe(error));
    last_error_ = std::move(error);
    return false;
}

void PosixSerialDevice::note_ignored(const char* call) {
    trace(std::string(call) + " failed, ignored: " + describe(system_failure(call, errno)));
}

void PosixSerialDevice::trace(const std::string& event) const {
    if (!trace_ && trace_file_ == nullptr) {
        return;
    }
    const std::string line = "vlsetup serial: " + subject_ + ": " + event + "\n";
    // One write a line, so that lines of other writers never cut into it; a trace that cannot
    // be written is no reason to fail the port.
    if (trace_) {
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    }
    if (trace_file_ != nullptr) {
        [[maybe_unused]] const std::size_t written =
            std::fwrite(line.data(), 1, line.size(), trace_file_);
        std::fflush(trace_file_);  // kept whole even when the program is stopped
    }
}

}  // namespace vl::posix
