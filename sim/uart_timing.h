#pragma once
// Bytes on the serial wire: 10 bits each (start, 8 data, stop) at the sender's baud rate.

#include <cstdint>

namespace vl::sim {

inline uint64_t byte_time_ns(uint32_t baud) {
    return baud == 0 ? 0 : 10ULL * 1'000'000'000ULL / baud;
}

}  // namespace vl::sim
