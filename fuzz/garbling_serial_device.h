#pragma once
// A serial port in front of another one that garbles the bytes read from it, as a noisy line or
// a confused controller would: each read takes one control byte from a noise stream and may
// put a stray byte before the reply, lose the reply's tail, or flip its bits. Everything else
// passes through unchanged. When the noise stream is used up, reads pass through as well.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/forwarding_serial_device.h"

namespace vl::fuzz {

class GarblingSerialDevice : public ForwardingSerialDevice {
  public:
    // Control byte bits: a stray byte (taken from the stream) comes first; the reply's bits
    // are flipped by the following stream bytes; the reply is cut to (low five bits) modulo its
    // length plus one.
    static constexpr uint8_t kStrayByte = 0x40;
    static constexpr uint8_t kFlipBits = 0x20;
    static constexpr uint8_t kCutReply = 0x80;
    static constexpr uint8_t kCutMask = 0x1F;

    GarblingSerialDevice(SerialDevice& inner, std::vector<uint8_t> noise)
        : ForwardingSerialDevice(inner), noise_(std::move(noise)) {}

    std::size_t read(uint8_t* data, std::size_t n) override;

    // How many reads were garbled so far.
    std::size_t garbled_reads() const { return garbled_reads_; }

  private:
    bool next_noise(uint8_t& byte);

    std::vector<uint8_t> noise_;
    std::size_t next_ = 0;
    std::size_t garbled_reads_ = 0;
};

}  // namespace vl::fuzz
