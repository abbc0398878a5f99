#pragma once
// CLOCK_MONOTONIC in nanoseconds: the one time source of the read time-outs and the tick.

#include <cstdint>
#include <ctime>

namespace vl::posix {

inline constexpr int64_t kNanosPerMilli = 1'000'000;
inline constexpr int64_t kNanosPerSecond = 1'000'000'000;

inline int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

inline timespec to_timespec(int64_t ns) {
    return timespec{static_cast<time_t>(ns / kNanosPerSecond),
                    static_cast<long>(ns % kNanosPerSecond)};
}

}  // namespace vl::posix
