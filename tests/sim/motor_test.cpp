// The simulated motor: released by the reset line rising with clock and data high while the
// test program is locked, it puts one pulse per electrical revolution on CTS after its start
// delay, through its stretches of speed, until it stands or the controller is held in reset;
// and the port counts the CTS changes as a driver does.

#include <gtest/gtest.h>

#include <vector>

#include "sim/controller_presets.h"
#include "sim/simulator.h"

namespace vl::sim {
namespace {

constexpr uint64_t kMs = 1'000'000;

ControllerConfig locked_with_motor(MotorConfig motor, uint8_t lock_byte = 0xFD) {
    ControllerConfig config = presets::with_lock_byte(lock_byte);
    config.motor = std::move(motor);
    return config;
}

// A port opened by hand, the controller held in reset with clock and data as given.
struct HandReleased {
    explicit HandReleased(ControllerConfig controller) : sim(SimOptions{.controller = controller}) {
        port().open("COM1");
        port().set_break(false);
        sim.clock().pass_ms(100);
    }
    SerialDevice& port() { return sim.serial(); }
    // Raises the reset line with clock and data at the given levels; returns the moment.
    uint64_t release(bool clock, bool data) {
        port().set_rts(clock);
        port().set_dtr(data);
        port().set_break(true);
        return sim.now_ns();
    }
    // The CTS edges since origin, as "CTS1@<ms>" items.
    std::string cts_edges(uint64_t origin) const {
        return sim.trace_text(
            {.sources = {LineSource::Cts}, .with_times = true, .origin_ns = origin});
    }
    Simulator sim;
};

TEST(SimMotor, StartsRunsChangesSpeedAndStops) {
    HandReleased rig(locked_with_motor({100 * kMs, {{100.0, 25 * kMs}, {200.0, 10 * kMs}}, 0.5}));
    const uint64_t released = rig.release(true, true);
    rig.sim.clock().pass_ms(200);
    // 100 Hz: high 5 ms of every 10 from 100 ms on, two whole pulses in 25 ms; then 200 Hz
    // from 125 ms, two pulses in 10 ms; then the motor stands.
    EXPECT_EQ(rig.cts_edges(released),
              "CTS1@100.000 CTS0@105.000 CTS1@110.000 CTS0@115.000 "
              "CTS1@125.000 CTS0@127.500 CTS1@130.000 CTS0@132.500");
    EXPECT_EQ(rig.sim.controller().motor().pulses(), 4u);
}

TEST(SimMotor, ReleasedOnlyWithClockAndDataHighAndTheTestProgramLocked) {
    struct Case {
        const char* name;
        uint8_t lock_byte;
        bool clock;
        bool data;
        bool runs;
    };
    const Case cases[] = {
        {"released", 0xFD, true, true, true},
        {"test program allowed", 0xFF, true, true, false},
        {"clock low (a restart)", 0xFD, false, true, false},
        {"data low", 0xFC, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandReleased rig(locked_with_motor({10 * kMs, {{100.0, 50 * kMs}}, 0.5}, c.lock_byte));
        rig.release(c.clock, c.data);
        rig.sim.clock().pass_ms(100);
        EXPECT_EQ(rig.sim.controller().motor().engaged(), c.runs);
        EXPECT_EQ(rig.sim.controller().motor().pulses(), c.runs ? 5u : 0u);
    }
}

TEST(SimMotor, ResetStopsItAndAMotorWithoutStretchesNeverStarts) {
    HandReleased rig(locked_with_motor({0, {{100.0, 1000 * kMs}}, 0.5}));
    rig.release(true, true);
    rig.sim.clock().pass_ms(32);
    rig.port().set_break(false);
    rig.sim.clock().pass_ms(100);
    EXPECT_EQ(rig.sim.controller().motor().pulses(), 3u);
    EXPECT_FALSE(rig.sim.controller().motor().engaged());

    HandReleased idle(locked_with_motor({0, {}, 0.5}));
    const uint64_t released = idle.release(true, true);
    idle.sim.clock().pass_ms(1000);
    EXPECT_TRUE(idle.sim.controller().motor().engaged());
    EXPECT_EQ(idle.cts_edges(released), "");
}

TEST(SimMotor, PortCountsEveryCtsChange) {
    HandReleased rig(locked_with_motor({1 * kMs, {{10000.0, 10 * kMs}}, 0.5}));
    rig.release(true, true);
    CtsChangeCount before;
    ASSERT_TRUE(rig.port().get_cts_change_count(before));
    rig.sim.clock().pass_ms(5);  // one reading in the middle of the train
    CtsChangeCount middle;
    ASSERT_TRUE(rig.port().get_cts_change_count(middle));
    rig.sim.clock().pass_ms(20);
    CtsChangeCount after;
    ASSERT_TRUE(rig.port().get_cts_change_count(after));
    EXPECT_EQ(after.changes - before.changes, 200u);  // 100 pulses, each a rise and a fall
    EXPECT_FALSE(after.cts_on);
    // Between the two readings no change is lost, whenever they are taken.
    EXPECT_EQ((middle.changes - before.changes) + (after.changes - middle.changes), 200u);

    rig.sim.options().counts_line_changes = false;
    EXPECT_FALSE(rig.port().get_cts_change_count(after));
    rig.port().close();
    rig.sim.options().counts_line_changes = true;
    EXPECT_FALSE(rig.port().get_cts_change_count(after));
}

}  // namespace
}  // namespace vl::sim
