/*
 * Garbles replies reproducibly: each read spends noise in a fixed order, control byte, stray byte,
 * then one flip byte per byte kept.
 */
#include "fuzz/garbling_serial_device.h"

#include <algorithm>

namespace vl::fuzz {

bool GarblingSerialDevice::next_noise(uint8_t& byte) {
    if (next_ >= noise_.size()) {
        return false;
    }
    byte = noise_[next_++];
    return true;
}

std::size_t GarblingSerialDevice::read(uint8_t* data, std::size_t n) {
    uint8_t control = 0;
    // Testing n first keeps an empty read from spending noise.
    if (n == 0 || !next_noise(control)) {
        return inner().read(data, n);
    }
    ++garbled_reads_;
    std::size_t count = 0;
    uint8_t stray = 0;
    if ((control & kStrayByte) != 0 && next_noise(stray)) {
        data[count++] = stray;
    }
    // The stray byte uses up one of the n places.
    count += inner().read(data + count, n - count);
    if ((control & kCutReply) != 0) {
        // With count 4 and low bits 7, 7 % 5 keeps 2 bytes.
        count = std::min<std::size_t>(count, (control & kCutMask) % (count + 1));
    }
    if ((control & kFlipBits) != 0) {
        for (std::size_t i = 0; i < count; ++i) {
            uint8_t flips = 0;
            if (!next_noise(flips)) {
                break;
            }
            data[i] ^= flips;
        }
    }
    return count;
}

}  // namespace vl::fuzz
