#pragma once
// Where the simulator's time comes from. Every model in sim/ asks this one source, so the
// deterministic virtual clock of the tests and the monotonic clock of `vlsetup --simulate` share
// all model code.

#include <atomic>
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

// The monotonic clock. Operations last their modelled cost, so that a delay made of
// modem-status reads keeps its length, without keeping a processor busy: the model's time may
// run ahead of the clock by a fraction of a millisecond, and a wait that would take it further
// sleeps to an absolute deadline and spins at most its last few microseconds. So a run of short
// operations (the bits of an SPI transfer) sleeps now and then instead of spinning through
// each one, and its total length stays what the model says.
class RealTime : public TimeSource {
  public:
    RealTime();
    // The clock, or the model's time where operations have run ahead of it.
    uint64_t now_ns() const override;
    void spend(uint64_t ns) override;
    void wait_until(uint64_t t_ns) override;

    // How far the model's time may run ahead of the clock before a wait sleeps.
    static constexpr uint64_t kMayRunAheadNs = 500'000;
    // The end of a sleep that the wait spins instead, for the wake-up's jitter.
    static constexpr uint64_t kSpinNs = 5'000;

  private:
    uint64_t clock_ns() const;

    std::chrono::steady_clock::time_point start_;
    // The latest moment a wait or an operation has come to, and the clock when last read: the
    // clock is at least there, so a wait within reach of it needs no new reading. Atomic: a
    // test rig reads the time from a thread of its own.
    std::atomic<uint64_t> reached_ns_{0};
    mutable std::atomic<uint64_t> clock_seen_ns_{0};
};

}  // namespace vl::sim
