#pragma once
// The controller's SPI slave: a shift register clocked by the adapter's clock line, as the
// chip's SPI works with the clock idling low. It takes data in at each rising clock edge and
// puts its next output bit out at each falling edge; the first bit of a byte is on the line
// as soon as the firmware has loaded the byte. So a bit is valid from the falling edge before
// its rising edge to the falling edge after it. Most significant bit first, full duplex. The
// answer to a byte is shifted out during the following byte.
//
// The firmware behind it needs time to load each answer. A byte whose first rising edge comes
// before that moment is lost: the firmware never decodes it, and the answer shifted out during
// it is garbled (every bit inverted); until the firmware is ready the line shows the first bit
// of that garbled answer.

#include <cstdint>
#include <functional>
#include <utility>

namespace vl::sim {

// The firmware's reaction to a received byte: what to shift out during the next byte, and how
// long after the byte's last clock edge it is loaded.
struct SpiReply {
    uint8_t answer = 0;
    uint64_t ready_after_ns = 0;
};

class SpiShiftEngine {
  public:
    using ByteHandler = std::function<SpiReply(uint8_t byte, uint64_t at_ns)>;

    SpiShiftEngine(ByteHandler on_byte, ByteHandler on_lost)
        : on_byte_(std::move(on_byte)), on_lost_(std::move(on_lost)) {}

    // The firmware takes over the register at ready_at_ns with first_output loaded.
    void start(uint64_t ready_at_ns, uint8_t first_output);
    // A rising clock edge: data in is taken. Returns the level on data out.
    bool rising_edge(bool data_in, uint64_t at_ns);
    // A falling clock edge: the next bit goes out. Returns the level on data out.
    bool falling_edge(uint64_t at_ns);
    // The level on data out at at_ns (between bytes it changes when the firmware is ready).
    bool output(uint64_t at_ns) const;

  private:
    static constexpr int kBetweenBytes = -1;

    ByteHandler on_byte_;
    ByteHandler on_lost_;
    int bits_in_ = 0;                // bits of the current byte taken in so far
    int shown_bit_ = kBetweenBytes;  // the bit of out_ on the line
    uint8_t in_ = 0;
    uint8_t out_ = 0;
    uint8_t pending_ = 0;
    uint64_t ready_at_ns_ = 0;
    bool lost_ = false;  // the current byte began before the firmware was ready
};

}  // namespace vl::sim
