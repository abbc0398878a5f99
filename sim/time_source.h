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
// modem-status reads keeps its length.
//
// Where the program waits on this same time (the simulator's TickClock, as in `vlsetup
// --simulate`), that needs no busy processor: the model's time may run ahead of the clock by a
// fraction of a millisecond (the lead), and a wait that would take it further sleeps to an
// absolute deadline a little before its end. So a run of short operations (the bits of an SPI
// transfer) sleeps now and then instead of spinning through each one, a late wake-up is taken
// from the lead instead of adding to the run, and the run's total length stays what the model
// says.
//
// A program that waits on a clock of its own (a benchmark, a test rig) would take the lead into
// its own waits and finish sooner than the model allows. With a lead of 0 every operation and
// wait lasts its whole time: it sleeps to an absolute deadline short of the end and spins the
// rest.
class RealTime : public TimeSource {
  public:
    explicit RealTime(uint64_t lead_ns = kLeadNs);
    // The clock, or the model's time where operations have run ahead of it.
    uint64_t now_ns() const override;
    void spend(uint64_t ns) override;
    void wait_until(uint64_t t_ns) override;

    // How far the model's time may run ahead of the clock before a wait sleeps.
    static constexpr uint64_t kLeadNs = 1'000'000;
    // How much before its deadline such a sleep ends: about a late wake-up on a busy machine.
    // Less than the lead, so that the operations after it run ahead again for a while before
    // the next sleep.
    static constexpr uint64_t kWakeEarlyNs = 100'000;
    // Without a lead: the end of a wait that is spun, as the scheduler's wake-ups jitter more.
    static constexpr uint64_t kSpinNs = 200'000;

  private:
    uint64_t clock_ns() const;
    void wait_whole(uint64_t t_ns);

    std::chrono::steady_clock::time_point start_;
    uint64_t lead_ns_;
    // The latest moment a wait or an operation has come to, and the clock when last read: the
    // clock is at least there, so a wait within reach of it needs no new reading. Atomic: a
    // test rig reads the time from a thread of its own.
    std::atomic<uint64_t> reached_ns_{0};
    mutable std::atomic<uint64_t> clock_seen_ns_{0};
};

}  // namespace vl::sim
