// The monotonic tick: waits never end early, and long waits sleep instead of spinning.

#include "posix/monotonic_tick_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>

#include "tests/posix/pty_port.h"

namespace vl::posix {
namespace {

// Counts processor time of the calling thread alone; time spent asleep adds nothing.
double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

TEST(MonotonicTickClock, PassMsMovesTheTickAndRealTimeByAtLeastTheWait) {
    MonotonicTickClock clock;
    for (uint32_t ms : {1U, 2U, 7U, 30U}) {
        for (int round = 0; round < 5; ++round) {
            const uint32_t before = clock.tick_ms();
            const auto start = std::chrono::steady_clock::now();
            clock.pass_ms(ms);
            const uint32_t after = clock.tick_ms();
            // Unsigned subtraction stays right when the tick wraps: from 0xFFFFFFFE to 5 gives 7.
            EXPECT_GE(static_cast<uint32_t>(after - before), ms) << ms;
            EXPECT_GE(test::elapsed_ms(start), ms) << ms;
        }
    }
}

TEST(MonotonicTickClock, TickFollowsRealTime) {
    MonotonicTickClock clock;
    const uint32_t before = clock.tick_ms();
    const auto start = std::chrono::steady_clock::now();
    while (test::elapsed_ms(start) < 50) {
    }
    const uint32_t moved = clock.tick_ms() - before;
    // One millisecond of slack below the 50 spun above. The loose upper bound tolerates a busy
    // machine yet catches a wrong unit: microseconds would move the tick by about 50000.
    EXPECT_GE(moved, 49U);
    EXPECT_LT(moved, 1000U);
}

TEST(MonotonicTickClock, ALongWaitSleepsInsteadOfBurningTheCore) {
    MonotonicTickClock clock;
    const double cpu_before = thread_cpu_ms();
    clock.pass_ms(200);
    // Spinning through the whole wait would cost about 200 ms of processor time; the limit of 50
    // still allows a short spin around a sleep.
    EXPECT_LT(thread_cpu_ms() - cpu_before, 50.0);
}

}  // namespace
}  // namespace vl::posix
