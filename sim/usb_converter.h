#pragma once
// A USB serial converter between the program and the adapter's lines, as most users have one
// instead of a port on the mainboard. Every modem-line call is a request over USB and waits for
// its answer; the modem status the driver reports is the one the converter sent last, and it
// sends its status, and the bytes it received, once every latency-timer period.

#include <cstdint>

namespace vl::sim {

struct UsbConverter {
    uint64_t line_set_ns = 0;     // a DTR, RTS or break change: one request and its answer
    uint64_t status_read_ns = 0;  // a modem-status read of the driver
    uint64_t period_ns = 0;       // the latency timer: status and received bytes every period

    // The status the driver reports at now_ns is the converter's of this moment: the start of
    // the period that now_ns lies in.
    // (A period of 0 reports and delivers at once.)
    uint64_t reported_moment(uint64_t now_ns) const {
        return period_ns == 0 ? now_ns : now_ns - now_ns % period_ns;
    }
    // A byte complete on the wire at at_ns reaches the driver at the end of its period.
    uint64_t delivery_moment(uint64_t at_ns) const {
        const uint64_t into = period_ns == 0 ? 0 : at_ns % period_ns;
        return into == 0 ? at_ns : at_ns - into + period_ns;
    }
};

namespace usb_presets {

// A typical converter chip with its driver asked for low latency: requests take half a
// millisecond, the latency timer is 1 ms.
UsbConverter typical_low_latency();
// The same converter at the driver's default latency timer of 16 ms.
UsbConverter typical_default_latency();

}  // namespace usb_presets
}  // namespace vl::sim
