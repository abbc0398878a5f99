#include "sim/spi_shift_engine.h"

namespace vl::sim {

void SpiShiftEngine::start(uint64_t ready_at_ns, uint8_t first_output) {
    bits_in_ = 0;
    shown_bit_ = kBetweenBytes;
    in_ = 0;
    out_ = 0;
    pending_ = first_output;
    ready_at_ns_ = ready_at_ns;
}

bool SpiShiftEngine::output(uint64_t at_ns) const {
    if (shown_bit_ == kBetweenBytes) {
        // Too early, the register is being loaded: the answer is garbled, every bit inverted,
        // so that no early byte can pass for the right answer.
        const uint8_t loading = at_ns < ready_at_ns_ ? static_cast<uint8_t>(~pending_) : pending_;
        return (loading & 0x80) != 0;
    }
    return ((out_ >> shown_bit_) & 1) != 0;
}

bool SpiShiftEngine::rising_edge(bool data_in, uint64_t at_ns) {
    if (bits_in_ == 0) {
        // The byte starts: what is on the line now is what it shifts out.
        lost_ = at_ns < ready_at_ns_;
        out_ = lost_ ? static_cast<uint8_t>(~pending_) : pending_;
        shown_bit_ = 7;
    }
    in_ = static_cast<uint8_t>((in_ << 1) | (data_in ? 1 : 0));
    if (++bits_in_ == 8) {
        bits_in_ = 0;
        const SpiReply reply = lost_ ? on_lost_(in_, at_ns) : on_byte_(in_, at_ns);
        pending_ = reply.answer;
        ready_at_ns_ = at_ns + reply.ready_after_ns;
    }
    return output(at_ns);
}

bool SpiShiftEngine::falling_edge(uint64_t at_ns) {
    if (shown_bit_ != kBetweenBytes) {
        // After the last bit the line waits for the next answer.
        shown_bit_ = bits_in_ == 0 ? kBetweenBytes : shown_bit_ - 1;
    }
    return output(at_ns);
}

}  // namespace vl::sim
