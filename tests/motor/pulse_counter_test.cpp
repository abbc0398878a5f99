// Counting the motor's pulses: the falls between two readings of a driver's CTS counter, and
// the counter path and the sampling path giving the same count for the same pulse train on
// the simulated motor.

#include "motor/pulse_counter.h"

#include <gtest/gtest.h>

#include <vector>

#include "line/adapter.h"
#include "line/serial_port.h"
#include "motor/speed_measurement.h"
#include "motor_rig.h"

namespace vl::test {
namespace {

TEST(PulseCounter, FallsBetweenTwoReadings) {
    struct Case {
        CtsChangeCount before;
        CtsChangeCount after;
        uint32_t falls;
    };
    const Case cases[] = {
        {{10, false}, {10, false}, 0},
        {{10, false}, {11, true}, 0},  // rose and is still high
        {{10, true}, {11, false}, 1},
        {{10, false}, {12, false}, 1},
        {{10, true}, {13, false}, 2},
        {{10, true}, {12, true}, 1},
        {{0xFFFFFFFF, false}, {1, false}, 1},  // the count wraps
        // A change the driver did not count: the levels still tell that the line fell.
        {{10, true}, {10, false}, 1},
        {{10, false}, {10, true}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.changes << "->" << c.after.changes);
        EXPECT_EQ(falls_between(c.before, c.after), c.falls);
    }
}

// The controller released by the measurement's own release, on the adapter it finds first.
void release(ProgramState& state) {
    ASSERT_EQ(detect_adapter(state), 0);
    release_motor(state);
}

// The counts of back-to-back windows of 2000 ms, from the first tick edge after the release.
std::vector<uint32_t> count_windows(sim::MotorConfig motor, bool counts_line_changes, int windows) {
    MotorRig rig(motor_controller(std::move(motor)), counts_line_changes);
    rig.sim.options().record_trace = false;
    // A sample every 20 us still sees the shortest high phase here (100 us) several times,
    // and keeps the many seconds of sampling quick to simulate.
    rig.sim.options().costs.modem_status_ns = 20'000;
    release(rig.state);
    PulseCounter counter(rig.state);
    EXPECT_EQ(counter.uses_line_counter(), counts_line_changes);
    uint32_t window_start = next_tick_edge(rig.state);
    counter.restart();
    std::vector<uint32_t> counts;
    for (int i = 0; i < windows; ++i) {
        counts.push_back(counter.count_window(window_start, 2000, false));
        window_start = rig.state.clock.tick_ms();
    }
    return counts;
}

TEST(PulseCounter, CounterAndSamplingGiveTheSameCounts) {
    struct Case {
        const char* name;
        sim::MotorConfig motor;
        std::vector<uint32_t> expected;
    };
    // Times from the release; the windows start within a millisecond of it. Every edge lies a
    // few milliseconds away from a window's end.
    const Case cases[] = {
        // Falls at 15, 35, ... 5995 ms.
        {"50 Hz", {5 * kNsPerMs, {{50.0, 6 * kNsPerSecond}}, 0.5}, {100, 100, 100, 0}},
        // 249 pulses of 8 ms (falls 7 ... 1991 ms), then 50 of 40 ms (falls 2013 ... 3973 ms).
        {"speed change",
         {3 * kNsPerMs, {{125.0, 1990 * kNsPerMs}, {25.0, 2 * kNsPerSecond}}, 0.5},
         {249, 50, 0}},
        // High for 0.1 ms of every 2 ms: falls at 3.1 ... 1991.1 ms.
        {"short pulses", {3 * kNsPerMs, {{500.0, 1990 * kNsPerMs}}, 0.05}, {995, 0}},
        // High for two seconds at a time (1000 to 3000 ms, 5000 to 7000 ms): a high phase
        // running when a window ends counts in the window in which it falls.
        {"slow", {1000 * kNsPerMs, {{0.25, 8 * kNsPerSecond}}, 0.5}, {0, 1, 0, 1, 0}},
        {"never starts", {5 * kNsPerMs, {}, 0.5}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int windows = static_cast<int>(c.expected.size());
        EXPECT_EQ(count_windows(c.motor, true, windows), c.expected);
        EXPECT_EQ(count_windows(c.motor, false, windows), c.expected);
    }
}

TEST(PulseCounter, StopsAtTheFirstCompletePulse) {
    for (const bool counts_line_changes : {true, false}) {
        SCOPED_TRACE(counts_line_changes);
        MotorRig rig(motor_controller({300 * kNsPerMs, {{10.0, kNsPerSecond}}, 0.5}),
                     counts_line_changes);
        release(rig.state);
        const uint64_t released_ns = rig.sim.now_ns();
        PulseCounter counter(rig.state);
        EXPECT_EQ(counter.count_window(rig.state.clock.tick_ms(), 1000, true), 1u);
        // The first pulse rises 300 ms after the release and falls 50 ms later.
        EXPECT_NEAR(static_cast<double>(rig.sim.now_ns() - released_ns) / kNsPerMs, 350.0, 1.5);
    }
}

// While a count runs the window's events are dispatched about fifty times a second, so that
// it keeps painting.
TEST(PulseCounter, WindowEventsAreDispatchedWhileCounting) {
    // 9950 pulses of 0.2 ms, falling at 3.1 ... 1992.9 ms.
    MotorRig rig(motor_controller({3 * kNsPerMs, {{5000.0, 1990 * kNsPerMs}}, 0.5}));
    rig.sim.options().record_trace = false;
    release(rig.state);
    PulseCounter counter(rig.state);
    const int dispatches_before = rig.desktop.dispatch_count();
    const uint64_t start_ns = rig.sim.now_ns();
    EXPECT_EQ(counter.count_window(next_tick_edge(rig.state), 2000, false), 9950u);
    const double elapsed_ms = static_cast<double>(rig.sim.now_ns() - start_ns) / kNsPerMs;
    EXPECT_NEAR(elapsed_ms, 2000.0, 2.0);
    EXPECT_NEAR(rig.desktop.dispatch_count() - dispatches_before, 100, 2);
}

}  // namespace
}  // namespace vl::test
