#include "sim/sim_core.h"

namespace vl::sim {
namespace {

std::unique_ptr<TimeSource> make_time(const SimOptions& options) {
    if (options.real_time) {
        return std::make_unique<RealTime>(options.program_has_own_clock ? 0 : RealTime::kLeadNs);
    }
    return std::make_unique<VirtualTime>();
}

}  // namespace

SimCore::SimCore(SimOptions start_options)
    : options(std::move(start_options)),
      time(make_time(options)),
      trace(*time, options.record_trace),
      controller(options.controller, *time, options.wiring == Wiring::UartLink),
      wiring(options, controller, trace),
      port(*this),
      clock(*this) {
    wiring.on_status_change([this](bool) { port.note_status_change(); });
    controller.set_uart_transmitter([this](uint8_t byte, uint64_t end_ns, uint32_t baud) {
        events.schedule(end_ns,
                        [this, byte, baud](uint64_t at_ns) { deliver_to_port(byte, baud, at_ns); });
    });
}

void SimCore::operation(uint64_t cost_ns) {
    const uint64_t end_ns = now() + cost_ns;
    run_to(end_ns);
    follow_options(end_ns);
}

void SimCore::follow_options(uint64_t at_ns) {
    if (options.port_vanishes_after_pages &&
        controller.pages_programmed() >= *options.port_vanishes_after_pages) {
        options.port_present = false;
        options.port_vanishes_after_pages.reset();  // once: a test may plug the port back in
        options_touched = true;
    }
    if (options_touched) {
        options_touched = false;
        if (!options.port_present) {
            port.lose_device();
        }
        wiring.sync();
    } else {
        // The firmware's answer bit may come due with time alone, without a pin changing.
        controller.refresh_output(at_ns);
    }
    // CTS may have come on meanwhile: bytes held by hardware flow control go out.
    port.release_held();
}

void SimCore::run_to(uint64_t t_ns) {
    for (auto next = events.next_time(); next && *next <= t_ns; next = events.next_time()) {
        run_motor_to(*next);
        time->wait_until(*next);
        events.run_until(*next);
    }
    run_motor_to(t_ns);
    time->wait_until(t_ns);
}

void SimCore::run_motor_to(uint64_t t_ns) {
    auto edge = controller.next_motor_edge_ns();
    if (!edge || *edge > t_ns) {
        return;
    }
    if (options.real_time) {
        time->wait_until(t_ns);
    }
    for (; edge && *edge <= t_ns; edge = controller.next_motor_edge_ns()) {
        time->wait_until(*edge);
        controller.take_motor_edge();
    }
}

void SimCore::deliver_to_controller(uint8_t byte, const LineSettings& framing, uint64_t at_ns) {
    // On the SPI adapter TXD is the reset line; a break holds it in the space state.
    if (!wiring.uart_joined() || wiring.brk().level()) {
        return;
    }
    const bool intact = framing.baud_rate == controller.timing().uart_baud_rate &&
                        framing.data_bits == 8 && framing.parity == Parity::None &&
                        framing.stop_bits == StopBits::One;
    controller.receive_uart(byte, intact, at_ns);
}

void SimCore::deliver_to_port(uint8_t byte, uint32_t baud, uint64_t at_ns) {
    // A USB converter hands on what it received at the end of each period.
    if (options.usb_converter) {
        const uint64_t delivery_ns = options.usb_converter->delivery_moment(at_ns);
        if (delivery_ns > at_ns) {
            events.schedule(delivery_ns, [this, byte, baud](uint64_t moment_ns) {
                receive_if_joined(byte, baud, moment_ns);
            });
            return;
        }
    }
    receive_if_joined(byte, baud, at_ns);
}

void SimCore::receive_if_joined(uint8_t byte, uint32_t baud, uint64_t at_ns) {
    // A reply still on its way when the adapter is unplugged or the wiring changes is lost.
    if (wiring.uart_joined()) {
        port.receive_from_wire(byte, baud, at_ns);
    }
}

}  // namespace vl::sim
