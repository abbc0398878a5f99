#pragma once
// How a simulator run is set up: its time base, what each host operation costs, the controller,
// the wiring and the faults of the adapter and the port.

#include <cstdint>
#include <optional>

#include "platform/serial_device.h"
#include "sim/controller_config.h"
#include "sim/usb_converter.h"

namespace vl::sim {

// The time each host operation takes, in nanoseconds. With the defaults a line sample
// (modem-status read) and a tick read take 2.1 us together, so the delay calibration counts
// about 23800 samples in its 50 ms and settles on the factor 1.
struct SimCosts {
    uint64_t tick_read_ns = 100;  // at least 20: a tick read is never free
    uint64_t modem_status_ns = 2'000;
    uint64_t line_set_ns = 3'000;    // set_dtr, set_rts, set_break
    uint64_t write_call_ns = 5'000;  // per write call; the bytes then take their wire time
    uint64_t read_call_ns = 5'000;   // per read call, before any waiting
    uint64_t settings_ns = 100'000;  // get or set line settings, set time-outs
    uint64_t open_ns = 2'000'000;
    uint64_t close_ns = 1'000'000;

    // A port twice as quick to sample: calibration gives the factor 2.
    static SimCosts twice_as_fast() {
        SimCosts costs;
        costs.tick_read_ns = 50;
        costs.modem_status_ns = 1'000;
        return costs;
    }
};

// How the controller hangs on the port (see sim/README.md).
enum class Wiring : uint8_t {
    SpiAdapter,  // the adapter: DTR data, RTS clock, CTS answer, break = reset line, DTR -> DSR
    UartLink,    // the controller runs and speaks UART on TXD/RXD; DTR -> DSR; SPI lines open
};

struct SimOptions {
    bool real_time = false;  // false: deterministic virtual time; true: monotonic clock
    // In real time: the program waits on a clock of its own rather than on clock(), so the
    // model's time keeps exactly to the monotonic clock (see RealTime in sim/time_source.h).
    bool program_has_own_clock = false;
    SimCosts costs{};               // in real time each call also lasts at least its cost
    ControllerConfig controller{};  // the controller at the start (live switches: controller())
    Wiring wiring = Wiring::SpiAdapter;
    bool adapter_present = true;      // false: DSR never follows DTR
    std::optional<bool> dsr_stuck{};  // DSR stuck high (true) or low (false)
    bool port_openable = true;        // false: open() fails (port held elsewhere or missing)
    // false: the device is gone, as a USB adapter pulled out: open() fails, every call on a
    // handle opened before fails until it is closed, and the adapter's lines drop.
    bool port_present = true;
    // The device vanishes (port_present turns false) at the first host operation after the
    // controller has programmed this many pages: an adapter pulled out in the middle of an
    // update.
    std::optional<int> port_vanishes_after_pages{};
    bool record_trace = true;    // false: trace() stays empty (long real-time runs)
    uint32_t tick_start_ms = 0;  // the tick counter's value at the start (wrap-around tests)
    // What the driver reports before anyone sets the line: for example a port that another
    // program left with flow control on. Read once, at construction.
    LineSettings driver_settings{9600};
    // The driver counts CTS changes (get_cts_change_count); false: it does not, as on a pty.
    bool counts_line_changes = true;
    // The port is a USB converter (sim/usb_converter.h): its line changes and status reads
    // cost its request time instead of costs.line_set_ns and costs.modem_status_ns, the status
    // read is the one it sent at the start of the current period, and received bytes arrive at
    // the end of theirs. Unset: a port of the machine.
    std::optional<UsbConverter> usb_converter{};
};

}  // namespace vl::sim
