#include "sim/sim_serial_device.h"

#include <algorithm>
#include <limits>

#include "sim/sim_core.h"
#include "sim/uart_timing.h"

namespace vl::sim {
namespace {

constexpr uint64_t kNsPerMs = 1'000'000;
// The driver's receive and transmit buffers.
constexpr std::size_t kReceiveCapacity = 4096;
constexpr std::size_t kTransmitCapacity = 4096;
constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
// Bounds the status changes kept for a USB converter that is never asked.
constexpr std::size_t kStatusChangesKept = 1024;

enum Line { kDtrLine, kRtsLine, kBreakLine };

bool known_port_name(const std::string& name) {
    return name.size() == 4 && name.compare(0, 3, "COM") == 0 && name[3] >= '1' && name[3] <= '8';
}

bool eight_n_one(const LineSettings& settings) {
    return settings.data_bits == 8 && settings.parity == Parity::None &&
           settings.stop_bits == StopBits::One;
}

}  // namespace

SimSerialDevice::SimSerialDevice(SimCore& core)
    : core_(core), settings_(core.options.driver_settings) {}

bool SimSerialDevice::open(const std::string& name) {
    core_.operation(core_.options.costs.open_ns);
    if (open_ || !known_port_name(name) || !core_.options.port_openable ||
        !core_.options.port_present) {
        core_.trace.record(LineSource::Open, 0);
        return false;
    }
    open_ = true;
    received_.clear();
    held_.clear();
    xoff_ = false;
    core_.trace.record(LineSource::Open, 1);
    // Like a real driver, opening raises DTR and RTS.
    set_line(kDtrLine, true);
    set_line(kRtsLine, true);
    return true;
}

bool SimSerialDevice::usable() const {
    return open_ && !dead_;
}

void SimSerialDevice::lose_device() {
    if (open_ && !dead_) {
        // The handle stays, but what it was sending and had received is gone.
        dead_ = true;
        received_.clear();
        held_.clear();
    }
    // The lines go with the device: the controller drops into reset, DSR falls.
    core_.wiring.dtr().set(false);
    core_.wiring.rts().set(false);
    core_.wiring.brk().set(false);
}

void SimSerialDevice::close() {
    core_.operation(core_.options.costs.close_ns);
    if (!open_) {
        return;
    }
    // The break ends with the handle: the controller goes back into reset.
    if (usable() && core_.wiring.brk().level()) {
        set_line(kBreakLine, false);
    }
    open_ = false;
    dead_ = false;
    received_.clear();
    held_.clear();
    core_.trace.record(LineSource::Close, 0);
}

bool SimSerialDevice::get_line_settings(LineSettings& settings) {
    core_.operation(core_.options.costs.settings_ns);
    if (!usable()) {
        return false;
    }
    settings = settings_;
    return true;
}

bool SimSerialDevice::set_line_settings(const LineSettings& settings) {
    core_.operation(core_.options.costs.settings_ns);
    if (!usable() || settings.baud_rate == 0 || settings.data_bits < 5 || settings.data_bits > 8) {
        return false;
    }
    settings_ = settings;
    core_.trace.record(LineSource::Baud, settings.baud_rate);
    if (settings.dtr_control == ModemLineControl::Disable) {
        set_line(kDtrLine, false);
    }
    if (settings.rts_control == ModemLineControl::Disable) {
        set_line(kRtsLine, false);
    }
    // Without software flow control an XOFF received earlier no longer stops the transmitter.
    xoff_ = xoff_ && settings.software_flow_control;
    release_held();
    return true;
}

bool SimSerialDevice::set_read_timeouts(const ReadTimeouts& timeouts) {
    core_.operation(core_.options.costs.settings_ns);
    if (!usable()) {
        return false;
    }
    timeouts_ = timeouts;
    core_.trace.record(LineSource::Timeouts, timeouts.total_constant_ms);
    return true;
}

bool SimSerialDevice::set_dtr(bool level) {
    core_.operation(line_set_cost());
    return usable() && set_line(kDtrLine, level);
}

bool SimSerialDevice::set_rts(bool level) {
    core_.operation(line_set_cost());
    return usable() && set_line(kRtsLine, level);
}

bool SimSerialDevice::set_break(bool on) {
    core_.operation(line_set_cost());
    return usable() && set_line(kBreakLine, on);
}

bool SimSerialDevice::set_line(int which, bool level) {
    const uint32_t value = level ? 1 : 0;
    switch (which) {
        case kDtrLine:
            core_.trace.record(LineSource::Dtr, value);
            core_.wiring.dtr().set(level);
            break;
        case kRtsLine:
            core_.trace.record(LineSource::Rts, value);
            core_.wiring.rts().set(level);
            break;
        default:
            core_.trace.record(LineSource::Break, value);
            core_.wiring.brk().set(level);
            break;
    }
    return true;
}

uint64_t SimSerialDevice::line_set_cost() const {
    const auto& converter = core_.options.usb_converter;
    return converter ? converter->line_set_ns : core_.options.costs.line_set_ns;
}

uint32_t SimSerialDevice::line_status() const {
    return (core_.wiring.cts().level() ? kModemCtsOn : 0U) |
           (core_.wiring.dsr().level() ? kModemDsrOn : 0U);
}

void SimSerialDevice::note_status_change() {
    if (status_changes_.size() >= kStatusChangesKept) {
        reported_status_ = status_changes_.front().status;
        status_changes_.pop_front();
    }
    status_changes_.push_back(StatusChange{core_.now(), line_status()});
}

// The converter reports the lines as they stood at the start of the current period.
uint32_t SimSerialDevice::reported_status(const UsbConverter& converter) {
    const uint64_t moment = converter.reported_moment(core_.now());
    while (!status_changes_.empty() && status_changes_.front().at_ns <= moment) {
        reported_status_ = status_changes_.front().status;
        status_changes_.pop_front();
    }
    return reported_status_;
}

bool SimSerialDevice::get_modem_status(uint32_t& status) {
    const auto& converter = core_.options.usb_converter;
    core_.operation(converter ? converter->status_read_ns : core_.options.costs.modem_status_ns);
    if (!usable()) {
        return false;
    }
    status = converter ? reported_status(*converter) : line_status();
    return true;
}

std::size_t SimSerialDevice::write(const uint8_t* data, std::size_t n) {
    core_.operation(core_.options.costs.write_call_ns);
    if (!usable()) {
        return 0;
    }
    // The call returns at once; the bytes leave one after another at the port's baud rate.
    // While flow control stops the transmitter they wait in the driver, as far as it has room.
    std::size_t accepted = 0;
    for (; accepted < n; ++accepted) {
        if (held_.empty() && may_send()) {
            send_on_wire(data[accepted]);
        } else if (held_.size() < kTransmitCapacity) {
            held_.push_back(data[accepted]);
        } else {
            break;
        }
    }
    return accepted;
}

// Hardware flow control sends only while CTS is on; software flow control stops after XOFF.
bool SimSerialDevice::may_send() const {
    if (settings_.software_flow_control && xoff_) {
        return false;
    }
    return !settings_.hardware_flow_control || core_.wiring.cts().level();
}

void SimSerialDevice::release_held() {
    while (usable() && !held_.empty() && may_send()) {
        send_on_wire(held_.front());
        held_.pop_front();
    }
}

void SimSerialDevice::send_on_wire(uint8_t byte) {
    const uint64_t start = std::max(core_.now(), transmitter_free_ns_);
    transmitter_free_ns_ = start + byte_time_ns(settings_.baud_rate);
    core_.trace.record(LineSource::Tx, byte);
    const LineSettings framing = settings_;
    core_.events.schedule(transmitter_free_ns_, [this, byte, framing](uint64_t at_ns) {
        core_.deliver_to_controller(byte, framing, at_ns);
    });
}

uint64_t SimSerialDevice::read_limit(std::size_t n, uint64_t start_ns) const {
    const uint64_t total_ms =
        static_cast<uint64_t>(timeouts_.total_multiplier_ms) * n + timeouts_.total_constant_ms;
    return total_ms == 0 ? kNever : start_ns + total_ms * kNsPerMs;
}

std::size_t SimSerialDevice::take_received(uint8_t* data, std::size_t n, uint64_t start_ns,
                                           uint64_t& last_byte_ns) {
    std::size_t taken = 0;
    for (; taken < n && !received_.empty(); ++taken) {
        data[taken] = received_.front().byte;
        // A byte that was waiting when the read began counts as received at its start.
        last_byte_ns = std::max(received_.front().at_ns, start_ns);
        received_.pop_front();
    }
    return taken;
}

std::size_t SimSerialDevice::read(uint8_t* data, std::size_t n) {
    core_.operation(core_.options.costs.read_call_ns);
    if (!usable() || n == 0) {
        return 0;
    }
    const uint64_t start = core_.now();
    const uint64_t total_limit = read_limit(n, start);
    const uint64_t interval = static_cast<uint64_t>(timeouts_.interval_ms) * kNsPerMs;
    std::size_t got = 0;
    uint64_t last_byte_ns = start;
    while ((got += take_received(data + got, n - got, start, last_byte_ns)) < n) {
        // More than the interval between two bytes, after the first one, ends the read.
        const uint64_t limit =
            got > 0 && interval > 0 ? std::min(total_limit, last_byte_ns + interval) : total_limit;
        const auto next = core_.events.next_time();
        if (!next || *next > limit) {
            // Nothing more arrives in time. Without any limit nothing can ever arrive either,
            // since only the host's own actions make the controller send: return what there is.
            if (limit != kNever) {
                core_.run_to(limit);
            }
            break;
        }
        core_.run_to(*next);
    }
    return got;
}

void SimSerialDevice::receive_from_wire(uint8_t byte, uint32_t baud, uint64_t at_ns) {
    if (!usable() || received_.size() >= kReceiveCapacity) {
        return;
    }
    if (baud != settings_.baud_rate || !eight_n_one(settings_)) {
        // A slower sender's long start bit reads as a zero byte with a framing error; the
        // short bits of a faster sender are not even taken for a start bit.
        if (baud > settings_.baud_rate) {
            return;
        }
        byte = 0x00;
    } else if (taken_by_flow_control(byte)) {
        return;
    }
    received_.push_back(Received{byte, at_ns});
    core_.trace.record_at(LineSource::Rx, byte, at_ns);
}

// With software flow control the driver takes XON and XOFF out of the received bytes: they
// start and stop its transmitter and never reach a read.
bool SimSerialDevice::taken_by_flow_control(uint8_t byte) {
    if (!settings_.software_flow_control || (byte != kXon && byte != kXoff)) {
        return false;
    }
    xoff_ = byte == kXoff;
    release_held();
    return true;
}

bool SimSerialDevice::get_cts_change_count(CtsChangeCount& count) {
    core_.operation(core_.options.costs.modem_status_ns);
    if (!usable() || !core_.options.counts_line_changes) {
        return false;
    }
    count.changes = core_.wiring.cts_changes();
    count.cts_on = core_.wiring.cts().level();
    return true;
}

}  // namespace vl::sim
