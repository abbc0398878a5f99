#pragma once
// The millisecond tick of the simulator's time: a read costs its modelled time, a wait lets
// the simulated world run to its end.

#include "platform/tick_clock.h"

namespace vl::sim {

class SimCore;

class SimTickClock : public vl::TickClock {
  public:
    explicit SimTickClock(SimCore& core) : core_(core) {}

    uint32_t tick_ms() override;
    void pass_ms(uint32_t ms) override;
    // In real time a plain sleep with no spin at its end; in virtual time the same as pass_ms.
    void sleep_ms(uint32_t ms) override;

  private:
    SimCore& core_;
};

}  // namespace vl::sim
