#pragma once
// The program's millisecond tick on Windows: QueryPerformanceCounter, which no change of the
// wall clock moves and which counts far finer than the 15.6 ms of the system tick. Waits sleep
// most of their time and spin the rest; a sleep is only as fine as the system timer's period,
// so a job that needs its millisecond pauses holds a FineTimerPeriod while it runs.

#include <cstdint>

#include "platform/tick_clock.h"

namespace vl::win32 {

class QpcTickClock : public TickClock {
  public:
    QpcTickClock();

    uint32_t tick_ms() override;
    // Sleeps to just short of the deadline and spins the rest, so the wait ends neither early
    // nor a timer period late.
    void pass_ms(uint32_t ms) override;
    // A plain sleep of at least ms, without the spin at its end.
    void sleep_ms(uint32_t ms) override;

    // How long before the deadline the sleep ends and the spin takes over: one period of the
    // fine timer, and a little for the scheduler.
    static constexpr int64_t kSpinNs = 2'000'000;

  private:
    int64_t now_ns() const;

    int64_t counts_per_second_ = 1;
};

// Sets the system timer's period to 1 ms for as long as it lives (timeBeginPeriod(1)), so that
// Sleep(1) lasts about a millisecond instead of up to 15.6 ms. Held while a job runs, not for
// the whole life of a window: a fine period costs the whole machine power.
class FineTimerPeriod {
  public:
    FineTimerPeriod();
    ~FineTimerPeriod();
    FineTimerPeriod(const FineTimerPeriod&) = delete;
    FineTimerPeriod& operator=(const FineTimerPeriod&) = delete;

    // False when the system refused the period (the pauses then last longer, never shorter).
    bool in_force() const { return in_force_; }

    static constexpr unsigned kPeriodMs = 1;

  private:
    bool in_force_ = false;
};

}  // namespace vl::win32
