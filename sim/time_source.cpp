#include "sim/time_source.h"

#include <thread>

namespace vl::sim {
namespace {

// Below this the scheduler's wake-up jitter is larger than the wait itself: spin instead.
constexpr uint64_t kSpinBelowNs = 200'000;

}  // namespace

RealTime::RealTime() : start_(std::chrono::steady_clock::now()) {}

uint64_t RealTime::now_ns() const {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

void RealTime::spend(uint64_t ns) {
    wait_until(now_ns() + ns);
}

void RealTime::wait_until(uint64_t t_ns) {
    if (t_ns > now_ns() + kSpinBelowNs) {
        std::this_thread::sleep_until(start_ + std::chrono::nanoseconds(t_ns - kSpinBelowNs));
    }
    while (now_ns() < t_ns) {
        // Spin: the last fraction of a wait must not oversleep.
    }
}

}  // namespace vl::sim
