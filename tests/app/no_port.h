#pragma once
// A serial port that is never there: enough for the parts of the shell that never reach the
// adapter (the settings file, the Help menu).

#include <cstdint>

#include "platform/serial_device.h"

namespace vl::test {

class NoPort : public SerialDevice {
  public:
    bool open(const std::string&) override { return false; }
    void close() override {}
    bool is_open() const override { return false; }
    bool get_line_settings(LineSettings&) override { return false; }
    bool set_line_settings(const LineSettings&) override { return false; }
    bool set_read_timeouts(const ReadTimeouts&) override { return false; }
    bool set_dtr(bool) override { return false; }
    bool set_rts(bool) override { return false; }
    bool set_break(bool) override { return false; }
    bool get_modem_status(uint32_t&) override { return false; }
    std::size_t read(uint8_t*, std::size_t) override { return 0; }
    std::size_t write(const uint8_t*, std::size_t) override { return 0; }
};

}  // namespace vl::test
