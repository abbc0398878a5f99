#include "posix/monotonic_tick_clock.h"

#include <cerrno>
#include <ctime>

#include "posix/monotonic_time.h"

namespace vl::posix {

uint32_t MonotonicTickClock::tick_ms() {
    // Truncation to 32 bits is the wrap-around every user of the tick computes with.
    return static_cast<uint32_t>(monotonic_ns() / kNanosPerMilli);
}

void MonotonicTickClock::pass_ms(uint32_t ms) {
    if (ms == 0) {
        return;
    }
    // A tick read before the call is at most the start's millisecond; the deadline lies ms
    // whole milliseconds later, so the tick read after it has moved by at least ms.
    const int64_t deadline = monotonic_ns() + static_cast<int64_t>(ms) * kNanosPerMilli;
    const timespec wake = to_timespec(deadline - kSpinNs);
    while (deadline - monotonic_ns() > kSpinNs) {
        // An interrupted sleep simply sleeps again to the same absolute time.
        if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) != EINTR) {
            break;
        }
    }
    while (monotonic_ns() < deadline) {
    }
}

void MonotonicTickClock::sleep_ms(uint32_t ms) {
    const timespec wake = to_timespec(monotonic_ns() + static_cast<int64_t>(ms) * kNanosPerMilli);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
        // An interrupted sleep sleeps again to the same absolute time.
    }
}

}  // namespace vl::posix
