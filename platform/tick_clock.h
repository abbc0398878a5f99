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

    // Lets about ms milliseconds pass without keeping a processor busy, for a loop that only
    // polls between its looks at the tick: it may end a little late, never early. By default
    // the same as pass_ms.
    virtual void sleep_ms(uint32_t ms) { pass_ms(ms); }
};

}  // namespace vl
