#pragma once
// The adapter between the port's lines and the controller's pins, as the wiring in force joins
// them. The port drives DTR, RTS and the break; it reads CTS and DSR.
//
//   SpiAdapter: DTR -> controller data in, and back to DSR; RTS -> controller clock;
//               break -> controller reset (break set: runs); controller data out -> CTS.
//   UartLink:   DTR -> DSR only; the controller's reset is tied high (it runs), its clock and
//               data in are tied low, CTS reads low. Bytes travel on TXD/RXD (see Simulator).
//
// The adapter carries both links: without it no byte and no line reaches the controller.
//
// Faults of the sense loop: no adapter (DSR stays low, and the controller, which hangs on the
// adapter, is out of reach on either wiring), DSR stuck high or low.

#include "sim/line_trace.h"
#include "sim/signal.h"
#include "sim/sim_controller.h"
#include "sim/sim_options.h"

namespace vl::sim {

class AdapterWiring {
  public:
    AdapterWiring(const SimOptions& options, SimController& controller, LineTrace& trace);
    AdapterWiring(const AdapterWiring&) = delete;
    AdapterWiring& operator=(const AdapterWiring&) = delete;

    Signal& dtr() { return dtr_; }
    Signal& rts() { return rts_; }
    Signal& brk() { return break_; }
    const Signal& cts() const { return cts_; }
    const Signal& dsr() const { return dsr_; }
    // Changes of CTS so far, each rise and each fall: what a driver's line counter counts.
    uint32_t cts_changes() const { return cts_changes_; }
    // Tells listener of every change of CTS or DSR, the two lines of the modem status.
    void on_status_change(const Signal::Listener& listener) {
        cts_.on_change(listener);
        dsr_.on_change(listener);
    }

    // True while the port's TXD and RXD reach the controller's UART: on the UART link, through
    // an adapter that is plugged in, on a port that is there. A break holds TXD in the space state,
    // so no byte leaves.
    bool uart_joined() const {
        return options_.wiring == Wiring::UartLink && options_.adapter_present &&
               options_.port_present;
    }

    // Brings every joined line in line with its source under the options in force; called
    // on every change and before each operation, since the options may change in between.
    void sync();

  private:
    const SimOptions& options_;
    SimController& controller_;
    Signal dtr_{"DTR"};
    Signal rts_{"RTS"};
    Signal break_{"BRK"};
    Signal cts_{"CTS"};
    Signal dsr_{"DSR"};
    uint32_t cts_changes_ = 0;
};

}  // namespace vl::sim
