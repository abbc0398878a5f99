#include "posix/terminal_restore.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace vl::posix {
namespace {

constexpr int kKeptPorts = 4;
constexpr int kModemLines = TIOCM_DTR | TIOCM_RTS;
// How long a close waits for written bytes to leave: a reply's worth at 19200 baud and more.
constexpr int kLongestDrainMs = 200;

// A kept port for the signal handler: written by the program, read by the handler, which sees
// a slot only once its fd is set (and no more once it is cleared).
struct KeptPort {
    volatile sig_atomic_t fd = -1;
    TerminalState state;
};
KeptPort kept_ports[kKeptPorts];

// Only calls a signal handler may make: ioctl and tcsetattr.
void put_back(int fd, const TerminalState& state) {
    static_cast<void>(::ioctl(fd, TIOCCBRK));
    if (state.lines_known) {
        const int raised = state.modem_lines & kModemLines;
        const int lowered = ~state.modem_lines & kModemLines;
        if (raised != 0) {
            static_cast<void>(::ioctl(fd, TIOCMBIS, &raised));
        }
        if (lowered != 0) {
            static_cast<void>(::ioctl(fd, TIOCMBIC, &lowered));
        }
    }
    if (state.settings_known) {
        static_cast<void>(::tcsetattr(fd, TCSANOW, &state.settings));
    }
}

extern "C" void put_back_and_end(int signal_number) {
    const int saved_errno = errno;
    for (KeptPort& port : kept_ports) {
        if (port.fd >= 0) {
            put_back(port.fd, port.state);
        }
    }
    errno = saved_errno;
    // As the signal would have ended the process without this handler.
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

}  // namespace

TerminalState capture_terminal_state(int fd) {
    TerminalState state;
    state.settings_known = ::tcgetattr(fd, &state.settings) == 0;
    state.lines_known = ::ioctl(fd, TIOCMGET, &state.modem_lines) == 0;
    return state;
}

void restore_terminal_state(int fd, const TerminalState& state) {
    // The last bytes go out at the speed they were written for. tcdrain could wait for ever
    // on a line nobody reads (a pseudo-terminal); the program's last writes are a few bytes.
    for (int waited_ms = 0; waited_ms < kLongestDrainMs; ++waited_ms) {
        int pending = 0;
        if (::ioctl(fd, TIOCOUTQ, &pending) != 0 || pending == 0) {
            break;
        }
        ::usleep(1000);
    }
    put_back(fd, state);
}

void keep_for_signals(int fd, const TerminalState& state) {
    for (KeptPort& port : kept_ports) {
        if (port.fd < 0) {
            port.state = state;
            port.fd = fd;
            return;
        }
    }
}

void forget_for_signals(int fd) {
    for (KeptPort& port : kept_ports) {
        if (port.fd == fd) {
            port.fd = -1;
        }
    }
}

void restore_terminals_on_signals() {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction action {};
        action.sa_handler = put_back_and_end;
        sigemptyset(&action.sa_mask);
        static_cast<void>(::sigaction(signal_number, &action, nullptr));
    }
}

}  // namespace vl::posix
