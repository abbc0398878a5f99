#pragma once
// The port under `measure --seconds N`: every call goes to the real port until the measurement
// has run long enough; from then on the motor's pulse line reads as still, so that the next
// counting window finds no pulse and the program ends the measurement its own way (the
// controller held in reset, which stops the motor).

#include "platform/serial_device.h"

namespace vl::cli {

class QuietingPort : public SerialDevice {
  public:
    explicit QuietingPort(SerialDevice& inner) : inner_(inner) {}

    // From now on CTS stays where it is.
    void quiet_pulses() { quiet_ = true; }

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
    bool get_modem_status(uint32_t& status) override;
    bool get_cts_change_count(CtsChangeCount& count) override;
    std::size_t read(uint8_t* data, std::size_t n) override { return inner_.read(data, n); }
    std::size_t write(const uint8_t* data, std::size_t n) override { return inner_.write(data, n); }
    SerialError last_error() const override { return inner_.last_error(); }

  private:
    SerialDevice& inner_;
    bool quiet_ = false;
    bool held_cts_known_ = false;
    bool held_cts_on_ = false;
    CtsChangeCount held_count_{};
    bool held_count_known_ = false;
};

}  // namespace vl::cli
