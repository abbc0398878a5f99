#pragma once
// The simulated port: a SerialDevice whose lines are the adapter's and whose bytes take their
// time on the wire. Names "COM1" to "COM8" open; each call costs its modelled time first.

#include <cstdint>
#include <deque>
#include <string>

#include "platform/serial_device.h"
#include "sim/usb_converter.h"

namespace vl::sim {

class SimCore;

class SimSerialDevice : public vl::SerialDevice {
  public:
    explicit SimSerialDevice(SimCore& core);

    bool open(const std::string& name) override;
    void close() override;
    bool is_open() const override { return open_; }

    bool get_line_settings(LineSettings& settings) override;
    bool set_line_settings(const LineSettings& settings) override;
    bool set_read_timeouts(const ReadTimeouts& timeouts) override;

    bool set_dtr(bool level) override;
    bool set_rts(bool level) override;
    bool set_break(bool on) override;
    bool get_modem_status(uint32_t& status) override;
    // Costs a modem-status read; fails while SimOptions::counts_line_changes is false.
    bool get_cts_change_count(CtsChangeCount& count) override;

    std::size_t read(uint8_t* data, std::size_t n) override;
    std::size_t write(const uint8_t* data, std::size_t n) override;

    // A byte from the controller's UART, complete at at_ns after its stop bit, sent at baud.
    void receive_from_wire(uint8_t byte, uint32_t baud, uint64_t at_ns);
    // CTS or DSR changed: a USB converter reports the new status from its next period on.
    void note_status_change();
    // The device is gone (SimOptions::port_present false): an open handle fails from now on,
    // and the lines the port drove fall.
    void lose_device();
    // Sends the bytes that flow control held back, as far as it now lets them go.
    void release_held();
    const LineSettings& line_settings() const { return settings_; }
    const ReadTimeouts& read_timeouts() const { return timeouts_; }

  private:
    struct Received {
        uint8_t byte;
        uint64_t at_ns;
    };
    struct StatusChange {
        uint64_t at_ns;
        uint32_t status;
    };

    // True while the handle is open and its device has not vanished since it was opened.
    bool usable() const;
    bool set_line(int which, bool level);
    uint32_t line_status() const;
    uint32_t reported_status(const UsbConverter& converter);
    uint64_t line_set_cost() const;
    bool may_send() const;
    void send_on_wire(uint8_t byte);
    bool taken_by_flow_control(uint8_t byte);
    uint64_t read_limit(std::size_t n, uint64_t start_ns) const;
    std::size_t take_received(uint8_t* data, std::size_t n, uint64_t start_ns,
                              uint64_t& last_byte_ns);

    SimCore& core_;
    bool open_ = false;
    bool dead_ = false;  // the device vanished while this handle was open
    LineSettings settings_;
    ReadTimeouts timeouts_{};
    std::deque<Received> received_;
    std::deque<uint8_t> held_;  // written, not yet sent: flow control stops the transmitter
    bool xoff_ = false;         // the other side sent XOFF (software flow control)
    uint64_t transmitter_free_ns_ = 0;
    // The status changes a USB converter has not reported yet, and the last it reported.
    std::deque<StatusChange> status_changes_;
    uint32_t reported_status_ = 0;
};

}  // namespace vl::sim
