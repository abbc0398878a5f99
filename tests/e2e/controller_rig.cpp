#include "tests/e2e/controller_rig.h"

#include <dlfcn.h>
#include <linux/serial.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "posix/termios_settings.h"

// The shim comes first in the preload list, ahead of a sanitizer's runtime.
extern "C" const char* __asan_default_options() {
    return "verify_asan_link_order=0";
}

namespace vl::e2e {
namespace {

// How long the bridge sleeps at most before it looks at the stop flag again.
constexpr int64_t kPollLimitNs = 20'000'000;
// The bridge's pause when the master is readable without bytes (the program has the slave
// closed): it runs at a raised priority and must never spin.
constexpr useconds_t kHungUpPauseUs = 1'000;

sim::SimOptions options_for(const sim::ControllerConfig& config, sim::Wiring wiring) {
    sim::SimOptions options;
    options.real_time = true;
    options.controller = config;
    options.wiring = wiring;
    options.record_trace = false;
    return options;
}

// The slave's line as the master side sees it.
LineSettings line_of(int master) {
    termios t{};
    if (::tcgetattr(master, &t) != 0) {
        return LineSettings{};
    }
    return posix::line_settings_from(t);
}

bool at_rate_8n1(const LineSettings& line, uint32_t baud) {
    return line.baud_rate == baud && line.data_bits == 8 && line.parity == Parity::None &&
           line.stop_bits == StopBits::One;
}

std::string line_names(int bits) {
    std::string text;
    if ((bits & TIOCM_DTR) != 0) {
        text = "DTR";
    }
    if ((bits & TIOCM_RTS) != 0) {
        text += text.empty() ? "RTS" : "+RTS";
    }
    return text.empty() ? "nothing" : text;
}

std::string request_name(const SeenRequest& seen) {
    switch (seen.request) {
        case TIOCMGET:
            return "get";
        case TIOCMBIS:
            return "raise " + line_names(seen.line_bits);
        case TIOCMBIC:
            return "lower " + line_names(seen.line_bits);
        case TIOCMSET:
            return "set " + line_names(seen.line_bits);
        case TIOCSBRK:
            return "break on";
        case TIOCCBRK:
            return "break off";
        case TIOCGSERIAL:
            return "get serial";
        case TIOCSSERIAL:
            return "set serial";
        case TIOCGICOUNT:
            return "count";
        default:
            return "other";
    }
}

// Best effort: a bridge that the scheduler holds back for a few milliseconds would split a
// reply at the program's 3 ms interval time-out on a busy machine.
void ask_for_prompt_scheduling(std::thread& thread) {
    sched_param param{};
    param.sched_priority = 1;
    pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &param);
}

}  // namespace

ControllerRig::ControllerRig(sim::ControllerConfig config, sim::Wiring wiring)
    : options_(options_for(config, wiring)),
      controller_(options_.controller, time_, wiring == sim::Wiring::UartLink),
      wiring_(options_, controller_, trace_) {
    controller_.set_uart_transmitter([this](uint8_t byte, uint64_t end_ns, uint32_t baud) {
        // Called by the firmware, so with the lock already held. A reply only reaches the
        // port where the wiring joins the controller's UART.
        if (wiring_.uart_joined()) {
            outgoing_.push_back(Outgoing{byte, end_ns, baud});
        }
    });
}

ControllerRig::~ControllerRig() {
    stop_ = true;
    if (bridge_.joinable()) {
        bridge_.join();
    }
    if (registered_) {
        unregister_(port_.pty.slave_path().c_str());
    }
}

bool ControllerRig::start() {
    const auto do_register =
        reinterpret_cast<VlModemShimRegister>(dlsym(RTLD_DEFAULT, kVlModemShimRegister));
    unregister_ =
        reinterpret_cast<VlModemShimUnregister>(dlsym(RTLD_DEFAULT, kVlModemShimUnregister));
    pass_on_ = reinterpret_cast<VlModemShimPassOn>(dlsym(RTLD_DEFAULT, kVlModemShimPassOn));
    if (do_register == nullptr || unregister_ == nullptr || pass_on_ == nullptr) {
        failure_ = "the modem shim is not in LD_PRELOAD";
        return false;
    }
    if (!port_.pty.ok() || port_.directory.path().empty()) {
        failure_ = "no pseudo-terminal or temporary directory";
        return false;
    }
    if (do_register(port_.pty.slave_path().c_str(), &ControllerRig::handle, this) != 0) {
        failure_ = "the shim refused the pty";
        return false;
    }
    registered_ = true;
    bridge_ = std::thread([this] { run_bridge(); });
    ask_for_prompt_scheduling(bridge_);
    return true;
}

bool ControllerRig::start_forwarded() {
    if (!port_.pty.ok() || port_.directory.path().empty()) {
        failure_ = "no pseudo-terminal or temporary directory";
        return false;
    }
    bridge_ = std::thread([this] { run_bridge(); });
    ask_for_prompt_scheduling(bridge_);
    return true;
}

int ControllerRig::answer_forwarded(unsigned long request, int& bits) {
    return answer(request, &bits) == 0 ? 0 : errno;
}

std::vector<SeenRequest> ControllerRig::requests() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return seen_;
}

std::string ControllerRig::requests_text() const {
    std::string text;
    std::string previous;
    for (const SeenRequest& seen : requests()) {
        const std::string name = request_name(seen);
        if (name == "get" && previous == "get") {
            continue;
        }
        text += text.empty() ? name : ", " + name;
        previous = name;
    }
    return text;
}

int ControllerRig::handle(void* ctx, unsigned long request, void* arg) {
    return static_cast<ControllerRig*>(ctx)->answer(request, arg);
}

// Each request first goes to the terminal driver, whose answer is kept, then to the model.
// It lasts at least the simulator's cost for that operation, as on a real port.
int ControllerRig::answer(unsigned long request, void* arg) {
    const uint64_t start_ns = time_.now_ns();
    int scratch = 0;
    const bool status_read = request == TIOCMGET;
    errno = 0;
    // A forwarded request has no descriptor here to ask the driver with; a pty refuses these
    // requests in any case.
    const int kernel_result =
        pass_on_ != nullptr ? pass_on_(request, status_read ? &scratch : arg) : 0;
    const int kernel_errno = kernel_result == 0 ? 0 : errno;
    const bool line_change = request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET;
    const int bits = line_change ? *static_cast<const int*>(arg) : 0;
    std::lock_guard<std::mutex> guard(mutex_);
    note(request, bits, kernel_errno);
    // The motor's edges that fell due since the last request reach the line first.
    for (auto edge = controller_.next_motor_edge_ns(); edge && *edge <= time_.now_ns();
         edge = controller_.next_motor_edge_ns()) {
        controller_.take_motor_edge();
    }
    wiring_.sync();
    uint64_t cost_ns = options_.costs.line_set_ns;
    switch (request) {
        case TIOCMGET:
            *static_cast<int*>(arg) =
                (wiring_.cts().level() ? TIOCM_CTS : 0) | (wiring_.dsr().level() ? TIOCM_DSR : 0) |
                (wiring_.dtr().level() ? TIOCM_DTR : 0) | (wiring_.rts().level() ? TIOCM_RTS : 0);
            cost_ns = options_.costs.modem_status_ns;
            break;
        case TIOCMBIS:
        case TIOCMBIC:
        case TIOCMSET: {
            const bool raise = request == TIOCMBIS;
            if ((bits & TIOCM_DTR) != 0 || request == TIOCMSET) {
                wiring_.dtr().set(request == TIOCMSET ? (bits & TIOCM_DTR) != 0 : raise);
            }
            if ((bits & TIOCM_RTS) != 0 || request == TIOCMSET) {
                wiring_.rts().set(request == TIOCMSET ? (bits & TIOCM_RTS) != 0 : raise);
            }
            break;
        }
        case TIOCSBRK:
        case TIOCCBRK:
            wiring_.brk().set(request == TIOCSBRK);
            break;
        case TIOCGICOUNT:
            if (!counts_line_changes_) {
                errno = kernel_errno;
                return kernel_result;
            }
            *static_cast<serial_icounter_struct*>(arg) = serial_icounter_struct{};
            static_cast<serial_icounter_struct*>(arg)->cts =
                static_cast<int>(wiring_.cts_changes());
            cost_ns = options_.costs.modem_status_ns;
            break;
        default:
            // The serial-driver requests: a pty's own answer stands.
            errno = kernel_errno;
            return kernel_result;
    }
    time_.wait_until(start_ns + cost_ns);
    return 0;
}

void ControllerRig::note(unsigned long request, int line_bits, int kernel_errno) {
    seen_.push_back(SeenRequest{request, line_bits, kernel_errno});
}

void ControllerRig::run_bridge() {
    while (!stop_) {
        const int64_t wait_ns = until_next_due();
        pollfd master{port_.pty.master(), POLLIN, 0};
        const timespec limit{static_cast<time_t>(wait_ns / 1'000'000'000),
                             static_cast<long>(wait_ns % 1'000'000'000)};
        if (::ppoll(&master, 1, &limit, nullptr) > 0) {
            const bool readable = (master.revents & POLLIN) != 0;
            if (!readable || !take_from_master()) {
                ::usleep(kHungUpPauseUs);
            }
        }
        send_due_bytes();
    }
}

// Hands the bytes waiting on the master to the controller's receiver; false when there were
// none (the slave closed, or a poll that promised more than the read found).
bool ControllerRig::take_from_master() {
    uint8_t buffer[256];
    const ssize_t count = ::read(port_.pty.master(), buffer, sizeof buffer);
    if (count <= 0) {
        return false;
    }
    const LineSettings line = line_of(port_.pty.master());
    std::lock_guard<std::mutex> guard(mutex_);
    // Bytes reach the controller only where the wiring joins its UART, and not while a break
    // holds TXD (on the SPI adapter TXD is the reset line).
    if (!wiring_.uart_joined() || wiring_.brk().level()) {
        return true;
    }
    const bool intact = at_rate_8n1(line, controller_.timing().uart_baud_rate);
    for (ssize_t i = 0; i < count; ++i) {
        controller_.receive_uart(buffer[i], intact, time_.now_ns());
    }
    return true;
}

// Writes the reply bytes whose stop bit has passed. A byte sent at another rate than the
// line's arrives as the simulated port receives it: a slower sender's long start bit as a zero
// byte with a framing error, a faster sender's short bits not at all.
void ControllerRig::send_due_bytes() {
    std::vector<uint8_t> due;
    const LineSettings line = line_of(port_.pty.master());
    {
        std::lock_guard<std::mutex> guard(mutex_);
        const uint64_t now = time_.now_ns();
        while (!outgoing_.empty() && outgoing_.front().end_ns <= now) {
            const Outgoing byte = outgoing_.front();
            outgoing_.pop_front();
            if (at_rate_8n1(line, byte.baud)) {
                due.push_back(byte.byte);
            } else if (byte.baud < line.baud_rate) {
                due.push_back(0x00);
            }
        }
    }
    if (!due.empty()) {
        [[maybe_unused]] const ssize_t written =
            ::write(port_.pty.master(), due.data(), due.size());
    }
}

int64_t ControllerRig::until_next_due() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (outgoing_.empty()) {
        return kPollLimitNs;
    }
    const uint64_t now = time_.now_ns();
    const uint64_t due = outgoing_.front().end_ns;
    return due <= now ? 0 : std::min<int64_t>(static_cast<int64_t>(due - now), kPollLimitNs);
}

}  // namespace vl::e2e
