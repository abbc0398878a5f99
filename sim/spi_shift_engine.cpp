#include "sim/spi_shift_engine.h"

namespace vl::sim {

void SpiShiftEngine::start(uint64_t ready_at_ns, uint8_t first_output) {
    bit_ = 0;
    in_ = 0;
    out_ = 0;
    pending_ = first_output;
    ready_at_ns_ = ready_at_ns;
    losing_ = false;
}

bool SpiShiftEngine::rising_edge(bool data_in, uint64_t at_ns) {
    if (bit_ == 0) {
        losing_ = at_ns < ready_at_ns_;
        // Too early, the register is being loaded while it shifts: the answer comes out
        // garbled, every bit inverted, so that no early byte can pass for the right answer.
        out_ = losing_ ? static_cast<uint8_t>(~pending_) : pending_;
    }
    in_ = static_cast<uint8_t>((in_ << 1) | (data_in ? 1 : 0));
    const bool level = ((out_ >> (7 - bit_)) & 1) != 0;
    if (++bit_ < 8) {
        return level;
    }
    bit_ = 0;
    const SpiReply reply = losing_ ? on_lost_(in_, at_ns) : on_byte_(in_, at_ns);
    pending_ = reply.answer;
    ready_at_ns_ = at_ns + reply.ready_after_ns;
    return level;
}

}  // namespace vl::sim
