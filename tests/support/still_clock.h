#pragma once
// A tick counter that stands still: it moves only when a wait lets time pass (pass_ms) or the
// test sets it, so a wait ends and every tick a test sees is one it can predict. It counts its
// reads, for tests that a stretch of code reads no timer.

#include <cstdint>

#include "platform/tick_clock.h"

namespace vl::test {

class StillClock : public TickClock {
  public:
    uint32_t tick_ms() override {
        ++reads;
        return now;
    }
    void pass_ms(uint32_t ms) override { now += ms; }

    uint32_t now = 0;
    long reads = 0;
};

}  // namespace vl::test
