#pragma once
// Where the simulator's time comes from. Every model in sim/ asks this one source, so the
// deterministic virtual clock of the tests and the monotonic clock of `vlsetup --simulate` share
// all model code.

#include <chrono>
#include <cstdint>

namespace vl::sim {

class TimeSource {
  public:
    virtual ~TimeSource() = default;

    // Nanoseconds since the simulator was made.
    virtual uint64_t now_ns() const = 0;
    // An operation of the host that takes ns (a modem-status read, a line change ...).
    virtual void spend(uint64_t ns) = 0;
    // Lets time run up to the moment t_ns; a moment already past returns at once.
    virtual void wait_until(uint64_t t_ns) = 0;
};

// Moves only when told: deterministic, and a whole session runs in microseconds of real time.
class VirtualTime : public TimeSource {
  public:
    uint64_t now_ns() const override { return now_; }
    void spend(uint64_t ns) override { now_ += ns; }
    void wait_until(uint64_t t_ns) override {
        if (t_ns > now_) {
            now_ = t_ns;
        }
    }

  private:
    uint64_t now_ = 0;
};

// The monotonic clock. An operation lasts at least its modelled cost, so that a delay made of
// modem-status reads keeps its length; waits sleep to an absolute deadline and spin the rest.
class RealTime : public TimeSource {
  public:
    RealTime();
    uint64_t now_ns() const override;
    void spend(uint64_t ns) override;
    void wait_until(uint64_t t_ns) override;

  private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace vl::sim
