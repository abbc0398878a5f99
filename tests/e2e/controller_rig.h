#pragma once
// The far side of a pseudo-terminal playing the adapter and the controller in real time, so
// that the program's real serial backend runs against it:
//   - the modem shim hands the backend's modem-line requests on the pty's slave to the
//     simulated adapter (DTR, RTS, break in; CTS, DSR out), each lasting the simulator's cost
//     for that operation;
//   - a bridge thread takes the bytes the program writes from the master side to the
//     controller's UART receiver (intact only while the line is at the firmware's rate and
//     frame, as the master side's termios shows it) and writes the controller's reply bytes
//     to the master at the moments they are complete on the wire.
// One mutex guards the whole model: the program's thread reaches it through the shim, the
// bridge through the bytes, the test through with_controller().

#include <sys/ioctl.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/adapter_wiring.h"
#include "sim/controller_config.h"
#include "sim/line_trace.h"
#include "sim/sim_controller.h"
#include "sim/sim_options.h"
#include "sim/time_source.h"
#include "tests/posix/pty_port.h"
#include "tests/posix/shim/modem_shim.h"

namespace vl::e2e {

// One modem-line request as the shim saw it, with the terminal driver's own answer to it.
struct SeenRequest {
    unsigned long request = 0;
    int line_bits = 0;     // the TIOCM_* bits of a TIOCMBIS / TIOCMBIC / TIOCMSET
    int kernel_errno = 0;  // 0 when the driver accepted the request
};

class ControllerRig {
  public:
    ControllerRig(sim::ControllerConfig config, sim::Wiring wiring);
    ~ControllerRig();
    ControllerRig(const ControllerRig&) = delete;
    ControllerRig& operator=(const ControllerRig&) = delete;

    // Registers the pty's slave with the shim and starts the bridge. False (with a reason in
    // failure()) when the shim is not preloaded or the pty could not be made.
    bool start();
    // Starts the bridge alone, for a program in another process whose modem-line requests come
    // through the shim's forwarding form (modem_forward_server.h): each is handed to
    // answer_forwarded. False when the pty could not be made.
    bool start_forwarded();
    // A forwarded request (TIOCMGET, TIOCMBIS, TIOCMBIC, TIOCMSET, TIOCSBRK, TIOCCBRK) with the
    // TIOCM_* bits it sets or reads; 0 or an errno value, as the forwarding server expects.
    int answer_forwarded(unsigned long request, int& bits);
    const std::string& failure() const { return failure_; }

    const test::PtyPort& pty() const { return port_.pty; }
    // The start directory whose ports file maps COM3 to the pty's slave.
    const std::string& start_directory() const { return port_.directory.path(); }

    // Runs f on the controller model with the lock held.
    template <typename F>
    auto with_controller(F f) {
        std::lock_guard<std::mutex> guard(mutex_);
        return f(controller_);
    }

    // Whether the far side's driver answers the counter request of the CTS changes
    // (TIOCGICOUNT) from the model; without, the pty's own refusal stands.
    void set_counts_line_changes(bool counts) {
        std::lock_guard<std::mutex> guard(mutex_);
        counts_line_changes_ = counts;
    }

    std::vector<SeenRequest> requests() const;
    // The requests in order: "raise DTR", "lower RTS", "break on", "get" (a run of status
    // reads shows once), "get serial", joined by ", ".
    std::string requests_text() const;

  private:
    struct Outgoing {
        uint8_t byte;
        uint64_t end_ns;
        uint32_t baud;
    };

    static int handle(void* ctx, unsigned long request, void* arg);
    int answer(unsigned long request, void* arg);
    void note(unsigned long request, int line_bits, int kernel_errno);

    void run_bridge();
    bool take_from_master();
    void send_due_bytes();
    // Nanoseconds until the next reply byte is due, or the poll limit when none is queued.
    int64_t until_next_due();

    mutable std::mutex mutex_;
    sim::SimOptions options_;
    // The program waits on its own clock: the model keeps exactly to the monotonic clock.
    sim::RealTime time_{0};
    bool trace_enabled_ = false;
    sim::LineTrace trace_{time_, trace_enabled_};
    sim::SimController controller_;
    sim::AdapterWiring wiring_;
    std::deque<Outgoing> outgoing_;
    std::vector<SeenRequest> seen_;
    bool counts_line_changes_ = true;

    test::PtyOnCom3 port_;
    VlModemShimUnregister unregister_ = nullptr;
    VlModemShimPassOn pass_on_ = nullptr;
    bool registered_ = false;
    std::string failure_;
    std::atomic<bool> stop_{false};
    std::thread bridge_;
};

}  // namespace vl::e2e
