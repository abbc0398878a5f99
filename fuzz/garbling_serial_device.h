#pragma once
// A serial port in front of another one that garbles the bytes read from it, as a noisy line or
// a confused controller would: each read takes one control byte from a noise stream and may
// put a stray byte before the reply, lose the reply's tail, or flip its bits. Everything else
// passes through unchanged. When the noise stream is used up, reads pass through as well.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/serial_device.h"

namespace vl::fuzz {

class GarblingSerialDevice : public SerialDevice {
  public:
    // Control byte bits: a stray byte (taken from the stream) comes first; the reply's bits
    // are flipped by the following stream bytes; the reply is cut to (low six bits) modulo its
    // length plus one.
    static constexpr uint8_t kStrayByte = 0x40;
    static constexpr uint8_t kFlipBits = 0x20;
    static constexpr uint8_t kCutReply = 0x80;
    static constexpr uint8_t kCutMask = 0x1F;

    GarblingSerialDevice(SerialDevice& inner, std::vector<uint8_t> noise)
        : inner_(inner), noise_(std::move(noise)) {}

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
    std::size_t write(const uint8_t* data, std::size_t n) override { return inner_.write(data, n); }

    std::size_t read(uint8_t* data, std::size_t n) override;

    // How many reads were garbled so far.
    std::size_t garbled_reads() const { return garbled_reads_; }

  private:
    bool next_noise(uint8_t& byte);

    SerialDevice& inner_;
    std::vector<uint8_t> noise_;
    std::size_t next_ = 0;
    std::size_t garbled_reads_ = 0;
};

}  // namespace vl::fuzz
