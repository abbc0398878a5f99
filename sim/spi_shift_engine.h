#pragma once
// The controller's SPI slave: a shift register clocked by the adapter's clock line. It samples
// data in on each rising clock edge and presents its next output bit at the same edge, so that
// the bit is stable while the clock is high; most significant bit first, full duplex. The
// answer to a byte is shifted out during the following byte.
//
// The firmware behind it needs time to load each answer. A byte whose first rising edge comes
// before that moment is lost: the firmware never decodes it, and the answer shifted out during
// it is garbled (every bit inverted).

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
    // A rising clock edge; returns the level to put on data out.
    bool rising_edge(bool data_in, uint64_t at_ns);

  private:
    ByteHandler on_byte_;
    ByteHandler on_lost_;
    int bit_ = 0;
    uint8_t in_ = 0;
    uint8_t out_ = 0;
    uint8_t pending_ = 0;
    uint64_t ready_at_ns_ = 0;
    bool losing_ = false;
};

}  // namespace vl::sim
