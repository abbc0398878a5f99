// The performance-counter tick: waits never end early, whether the fine timer period is in
// force or not, and a long wait sleeps instead of spinning.

#include "win32/qpc_tick_clock.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

namespace vl::win32 {
namespace {

double elapsed_ms(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Processor time of the calling thread alone, kernel and user together; time spent asleep does not
// count.
double thread_cpu_ms() {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        // A FILETIME is two 32-bit halves. 500,000 units, for example, are 50 ms.
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime) /
               10'000.0;  // 100 ns units
    };
    return ms(kernel) + ms(user);
}

void expect_waits_at_least_as_long_as_asked(QpcTickClock& clock) {
    for (uint32_t ms : {1U, 2U, 7U, 30U}) {
        // Repeated because each round begins at another point within a millisecond, where a wait
        // could come out short.
        for (int round = 0; round < 5; ++round) {
            const uint32_t before = clock.tick_ms();
            const auto start = std::chrono::steady_clock::now();
            clock.pass_ms(ms);
            const uint32_t after = clock.tick_ms();
            // The unsigned difference holds across a wrap of the tick: from 0xFFFFFFFE to 3 is 5.
            EXPECT_GE(static_cast<uint32_t>(after - before), ms) << ms;
            EXPECT_GE(elapsed_ms(start), ms) << ms;

            const uint32_t slept_from = clock.tick_ms();
            clock.sleep_ms(ms);
            EXPECT_GE(static_cast<uint32_t>(clock.tick_ms() - slept_from), ms) << ms;
        }
    }
}

TEST(QpcTickClock, WaitsMoveTheTickAndRealTimeByAtLeastTheWait) {
    QpcTickClock clock;
    expect_waits_at_least_as_long_as_asked(clock);
}

TEST(QpcTickClock, WaitsAreNeverShorterUnderTheFineTimerPeriodEither) {
    QpcTickClock clock;
    FineTimerPeriod fine;
    // Without this check the waits could pass under the ordinary period and prove nothing about
    // the fine one.
    EXPECT_TRUE(fine.in_force());
    expect_waits_at_least_as_long_as_asked(clock);
}

TEST(QpcTickClock, TickFollowsRealTime) {
    QpcTickClock clock;
    const uint32_t before = clock.tick_ms();
    const auto start = std::chrono::steady_clock::now();
    // Spins on the steady clock, so the tick is compared with a time it has no part in.
    while (elapsed_ms(start) < 50) {
    }
    const uint32_t moved = clock.tick_ms() - before;
    // One millisecond of slack below, as two clocks are compared; the wide upper limit allows for
    // a thread that is held up.
    EXPECT_GE(moved, 49U);
    EXPECT_LT(moved, 1000U);
}

TEST(QpcTickClock, ALongWaitSleepsInsteadOfBurningTheCore) {
    QpcTickClock clock;
    FineTimerPeriod fine;
    const double cpu_before = thread_cpu_ms();
    clock.pass_ms(200);
    // Spinning through the whole wait would cost about 200 ms of processor time, so 50 leaves room
    // for a short spin at the end.
    EXPECT_LT(thread_cpu_ms() - cpu_before, 50.0);
}

}  // namespace
}  // namespace vl::win32
