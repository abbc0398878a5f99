#pragma once
// Everything a simulator run is made of, joined together: the options, the time source, the
// queue of pending events, the trace, the controller, the adapter and the port. The Simulator
// façade owns one; the port and clock reach the rest through it.

#include <cstdint>
#include <memory>

#include "platform/serial_device.h"
#include "sim/adapter_wiring.h"
#include "sim/event_queue.h"
#include "sim/line_trace.h"
#include "sim/sim_controller.h"
#include "sim/sim_options.h"
#include "sim/sim_serial_device.h"
#include "sim/sim_tick_clock.h"
#include "sim/time_source.h"

namespace vl::sim {

class SimCore {
  public:
    explicit SimCore(SimOptions start_options);
    SimCore(const SimCore&) = delete;
    SimCore& operator=(const SimCore&) = delete;

    uint64_t now() const { return time->now_ns(); }
    // A host operation: its cost passes with everything that falls due meanwhile, and the
    // lines follow any option changed since the last operation.
    void operation(uint64_t cost_ns);
    // Brings the model in line, at at_ns, with options changed since the last operation: the
    // whole wiring only when options_touched says they may have changed.
    void follow_options(uint64_t at_ns);
    // Lets time run to t_ns, running each pending event at its own moment on the way.
    void run_to(uint64_t t_ns);
    // Puts every motor edge due up to t_ns on the controller's data out, each at its moment in
    // virtual time; in real time once that moment has passed, so no edge keeps the host busy.
    void run_motor_to(uint64_t t_ns);
    // A byte the port finished sending at at_ns, in the port's framing at that time.
    void deliver_to_controller(uint8_t byte, const LineSettings& framing, uint64_t at_ns);
    // A byte the controller's UART finished sending at at_ns, at baud.
    void deliver_to_port(uint8_t byte, uint32_t baud, uint64_t at_ns);
    void receive_if_joined(uint8_t byte, uint32_t baud, uint64_t at_ns);

    SimOptions options;
    // Set whenever the options are handed out for changing (Simulator::options()).
    bool options_touched = true;
    std::unique_ptr<TimeSource> time;
    EventQueue events;
    LineTrace trace;
    SimController controller;
    AdapterWiring wiring;
    SimSerialDevice port;
    SimTickClock clock;
};

}  // namespace vl::sim
