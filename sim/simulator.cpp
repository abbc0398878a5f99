/*
 * Passes calls on to the one heap-held SimCore, so the port, clock, controller, trace and options
 * all belong to the same simulated world.
 */
#include "sim/simulator.h"

#include "sim/sim_core.h"

namespace vl::sim {

Simulator::Simulator(SimOptions options) : core_(std::make_unique<SimCore>(std::move(options))) {}

// Defined here, where SimCore is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete it.
Simulator::~Simulator() = default;
Simulator::Simulator(Simulator&&) noexcept = default;
Simulator& Simulator::operator=(Simulator&&) noexcept = default;

vl::SerialDevice& Simulator::serial() {
    return core_->port;
}

vl::TickClock& Simulator::clock() {
    return core_->clock;
}

SimController& Simulator::controller() {
    return core_->controller;
}

const std::vector<LineEvent>& Simulator::trace() const {
    return core_->trace.events();
}

std::string Simulator::trace_text(const TraceFormat& format) const {
    return format_trace(core_->trace.events(), format);
}

void Simulator::clear_trace() {
    core_->trace.clear();
}

uint64_t Simulator::now_ns() const {
    return core_->now();
}

SimOptions& Simulator::options() {
    core_->options_touched = true;
    return core_->options;
}

}  // namespace vl::sim
