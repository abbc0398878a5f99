#pragma once
// A serial port that hands every call to another one, the optional services included. A port in
// front of another one (a test double, the command line's gate that stills the pulse line)
// derives from it and overrides only the calls it changes, so the rest stays the real port.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/serial_device.h"

namespace vl {

class ForwardingSerialDevice : public SerialDevice {
  public:
    explicit ForwardingSerialDevice(SerialDevice& inner) : inner_(inner) {}

    bool open(const std::string& name) override { return inner_.open(name); }
    void close() override { inner_.close(); }
    bool is_open() const override { return inner_.is_open(); }
    bool get_line_settings(LineSettings& settings) override {
        return inner_.get_line_settings(settings);
    }
    bool set_line_settings(const LineSettings& settings) override {
        return inner_.set_line_settings(settings);
    }
    bool set_read_timeouts(const ReadTimeouts& timeouts) override {
        return inner_.set_read_timeouts(timeouts);
    }
    bool set_dtr(bool level) override { return inner_.set_dtr(level); }
    bool set_rts(bool level) override { return inner_.set_rts(level); }
    bool set_break(bool on) override { return inner_.set_break(on); }
    bool get_modem_status(uint32_t& status) override { return inner_.get_modem_status(status); }
    bool get_cts_change_count(CtsChangeCount& count) override {
        return inner_.get_cts_change_count(count);
    }
    std::size_t read(uint8_t* data, std::size_t n) override { return inner_.read(data, n); }
    std::size_t write(const uint8_t* data, std::size_t n) override { return inner_.write(data, n); }
    SerialError last_error() const override { return inner_.last_error(); }

  protected:
    SerialDevice& inner() { return inner_; }

  private:
    SerialDevice& inner_;
};

}  // namespace vl
