#include "sim/adapter_wiring.h"

namespace vl::sim {

AdapterWiring::AdapterWiring(const SimOptions& options, SimController& controller, LineTrace& trace)
    : options_(options), controller_(controller) {
    for (Signal* source : {&dtr_, &rts_, &break_, &controller_.data_out_pin()}) {
        source->on_change([this](bool) { sync(); });
    }
    cts_.on_change([&trace](bool level) { trace.record(LineSource::Cts, level ? 1 : 0); });
    dsr_.on_change([&trace](bool level) { trace.record(LineSource::Dsr, level ? 1 : 0); });
    cts_.on_change([this](bool) { ++cts_changes_; });
    sync();
}

void AdapterWiring::sync() {
    // Without the adapter nothing joins the port to a controller that hangs on it.
    const bool spi = options_.wiring == Wiring::SpiAdapter && options_.adapter_present;
    // Data before clock: the controller samples data in on the clock's rising edge.
    controller_.data_in_pin().set(spi && dtr_.level());
    // Off the adapter (UART link, or no adapter) the controller's reset is pulled high: it runs.
    controller_.reset_pin().set(spi ? break_.level() : true);
    controller_.clock_pin().set(spi && rts_.level());
    controller_.refresh_output();
    cts_.set(spi && controller_.data_out_pin().level());
    if (options_.dsr_stuck) {
        dsr_.set(*options_.dsr_stuck);
    } else {
        dsr_.set(options_.adapter_present && dtr_.level());
    }
}

}  // namespace vl::sim
