#pragma once
// The program's millisecond tick on Linux: CLOCK_MONOTONIC, which no change of the wall
// clock moves. Waits sleep most of their time instead of spinning.

#include "platform/tick_clock.h"

namespace vl::posix {

class MonotonicTickClock : public TickClock {
  public:
    uint32_t tick_ms() override;
    // Sleeps to an absolute deadline just short of the end and spins the rest, so the wait
    // ends neither early nor a scheduler slice late.
    void pass_ms(uint32_t ms) override;
    // A plain sleep of at least ms to an absolute deadline, without the spin at its end.
    void sleep_ms(uint32_t ms) override;

    // How long before the deadline the sleep ends and the spin takes over.
    static constexpr int64_t kSpinNs = 200'000;
};

}  // namespace vl::posix
