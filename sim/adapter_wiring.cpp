#include "sim/adapter_wiring.h"

namespace vl::sim {

AdapterWiring::AdapterWiring(const SimOptions& options, SimController& controller, LineTrace& trace)
    : options_(options), controller_(controller) {
    for (Signal* source : {&dtr_, &rts_, &break_, &controller_.data_out_pin()}) {
        source->on_change([this](bool) { sync(); });
    }
    cts_.on_change([&trace](bool level) { trace.record(LineSource::Cts, level ? 1 : 0); });
    dsr_.on_change([&trace](bool level) { trace.record(LineSource::Dsr, level ? 1 : 0); });
    sync();
}

void AdapterWiring::sync() {
    const bool spi = options_.wiring == Wiring::SpiAdapter;
    // Data before clock: the controller samples data in on the clock's rising edge.
    controller_.data_in_pin().set(spi && dtr_.level());
    controller_.reset_pin().set(spi ? break_.level() : true);
    controller_.clock_pin().set(spi && rts_.level());
    cts_.set(spi && controller_.data_out_pin().level());
    if (options_.dsr_stuck) {
        dsr_.set(*options_.dsr_stuck);
    } else {
        dsr_.set(options_.adapter_present && dtr_.level());
    }
}

}  // namespace vl::sim
