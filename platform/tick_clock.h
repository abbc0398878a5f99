#pragma once
// The millisecond time base of every wait: a wrapping unsigned 32-bit tick, as the program's
// waits and measurements compute with it, and a way to let time pass while a wait runs.

#include <cstdint>

namespace vl {

class TickClock {
  public:
    virtual ~TickClock() = default;

    // Milliseconds since some fixed start; wraps around at 2^32.
    virtual uint32_t tick_ms() = 0;

    // Lets at least ms milliseconds pass from the moment of the call (a real clock sleeps to an
    // absolute deadline, a virtual clock advances). The tick read afterwards has moved on by at
    // least ms from a tick read before the call.
    virtual void pass_ms(uint32_t ms) = 0;
};

}  // namespace vl
