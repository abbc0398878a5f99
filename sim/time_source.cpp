#include "sim/time_source.h"

#include <algorithm>
#include <thread>

namespace vl::sim {

RealTime::RealTime(uint64_t lead_ns)
    : start_(std::chrono::steady_clock::now()), lead_ns_(lead_ns) {}

uint64_t RealTime::clock_ns() const {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    const auto ns = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    clock_seen_ns_.store(ns, std::memory_order_relaxed);
    return ns;
}

uint64_t RealTime::now_ns() const {
    return std::max(clock_ns(), reached_ns_.load(std::memory_order_relaxed));
}

void RealTime::spend(uint64_t ns) {
    wait_until(now_ns() + ns);
}

void RealTime::wait_until(uint64_t t_ns) {
    if (lead_ns_ == 0) {
        wait_whole(t_ns);
        return;
    }
    if (t_ns > reached_ns_.load(std::memory_order_relaxed)) {
        reached_ns_.store(t_ns, std::memory_order_relaxed);
    }
    // Within reach of the clock as last read, so within reach of it now: no reading needed.
    if (t_ns <= clock_seen_ns_.load(std::memory_order_relaxed) + lead_ns_ ||
        t_ns <= clock_ns() + lead_ns_) {
        return;
    }
    std::this_thread::sleep_until(
        start_ + std::chrono::nanoseconds(t_ns - std::min(lead_ns_, kWakeEarlyNs)));
}

void RealTime::wait_whole(uint64_t t_ns) {
    if (t_ns > clock_ns() + kSpinNs) {
        std::this_thread::sleep_until(start_ + std::chrono::nanoseconds(t_ns - kSpinNs));
    }
    while (clock_ns() < t_ns) {
        // Spin: the last fraction of a wait must not oversleep.
    }
}

}  // namespace vl::sim
