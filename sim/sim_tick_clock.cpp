#include "sim/sim_tick_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "sim/sim_core.h"

namespace vl::sim {
namespace {

// A real tick read always takes some time, so a loop that waits for the tick to move ends
// even when a test sets every cost to zero.
constexpr uint64_t kShortestTickReadNs = 20;

}  // namespace

uint32_t SimTickClock::tick_ms() {
    core_.operation(std::max(core_.options.costs.tick_read_ns, kShortestTickReadNs));
    return static_cast<uint32_t>(core_.now() / 1'000'000 + core_.options.tick_start_ms);
}

void SimTickClock::pass_ms(uint32_t ms) {
    const uint64_t until = core_.now() + static_cast<uint64_t>(ms) * 1'000'000;
    core_.run_to(until);
    core_.follow_options(until);
}

void SimTickClock::sleep_ms(uint32_t ms) {
    const uint64_t until = core_.now() + static_cast<uint64_t>(ms) * 1'000'000;
    if (core_.options.real_time) {
        // Sleeps past the moment; what fell due meanwhile is then taken without waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    core_.run_to(until);
    core_.follow_options(until);
}

}  // namespace vl::sim
