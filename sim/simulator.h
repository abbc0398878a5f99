#pragma once
// The simulated adapter and controller behind the program's SerialDevice and TickClock.
// Everything above SerialDevice runs its real code against it, down to each line change.
//
//   vl::sim::Simulator sim;                       // virtual time, SPI adapter, default controller
//   vl::ProgramState state(sim.serial(), sim.clock(), desktop);
//   state.port.serial_chosen = true; state.port.label = state.port.device_name = "COM1";
//   ... run the program's operations ...
//   EXPECT_EQ(sim.controller().cell(13), 0xFC);
//   EXPECT_EQ(sim.trace_text({{vl::sim::LineSource::Dtr}}), "DTR1 DTR0");
//
// See sim/README.md for the wiring, the timing model and the defaults.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial_device.h"
#include "platform/tick_clock.h"
#include "sim/command_log.h"
#include "sim/controller_config.h"
#include "sim/line_trace.h"
#include "sim/sim_controller.h"
#include "sim/sim_options.h"

namespace vl::sim {

class SimCore;

class Simulator {
  public:
    explicit Simulator(SimOptions options = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    // A moved simulator keeps its port, clock and controller where they are.
    Simulator(Simulator&&) noexcept;
    Simulator& operator=(Simulator&&) noexcept;

    // The port; accepts the names "COM1" to "COM8".
    vl::SerialDevice& serial();
    vl::TickClock& clock();
    // EEPROM cells, flash pages, command log, live configuration and fault switches.
    SimController& controller();

    // Every line event with its time (see LineSource for what is recorded).
    const std::vector<LineEvent>& trace() const;
    // "open DTR1 RTS1 baud1200 ...": the events of the chosen sources, optionally with times.
    std::string trace_text(const TraceFormat& format = {}) const;
    void clear_trace();

    // Nanoseconds since the simulator was made (virtual or real).
    uint64_t now_ns() const;
    // Switches that may be changed between operations: costs, wiring, adapter and port
    // faults, trace recording. real_time and controller take effect only at construction.
    // The next operation follows a change made through this call's reference; call it anew
    // for each change rather than keeping the reference.
    SimOptions& options();

  private:
    std::unique_ptr<SimCore> core_;
};

}  // namespace vl::sim
