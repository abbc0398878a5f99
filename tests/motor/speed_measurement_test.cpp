// The speed measurement against the simulated motor in virtual time: the release sequence,
// the countdown of a motor that never starts, the windows of a motor that runs and stops, the
// same shown values on the counter path and the sampling path, and a missing adapter.

#include "motor/speed_measurement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "motor/pulse_counter.h"
#include "motor_rig.h"
#include "resources/ids.h"
#include "tests/support/event_lines.h"

namespace vl::test {
namespace {

using Strings = std::vector<std::string>;

// A front end listening to the run: the windows and the countdown it is told, and a stop asked
// for once stop_after windows have come (0: never).
struct Listener : SpeedWindowObserver, CountdownObserver, StopRequest {
    void window_counted(const SpeedWindow& window) override { windows.push_back(window); }
    void seconds_left(int seconds) override { countdown.push_back(seconds); }
    bool stop_requested() override {
        return stop_after > 0 && windows.size() >= static_cast<std::size_t>(stop_after);
    }
    int stop_after = 0;
    std::vector<SpeedWindow> windows;
    std::vector<int> countdown;
};

struct MeasurementRun {
    explicit MeasurementRun(sim::MotorConfig motor, bool counts_line_changes = true,
                            uint64_t sample_ns = sim::SimCosts{}.modem_status_ns,
                            int stop_after = 0)
        : rig(motor_controller(std::move(motor)), counts_line_changes),
          dialog(ids::kSpeedDialog, rig.sim) {
        rig.sim.options().costs.modem_status_ns = sample_ns;
        rig.state.motor = {14, 4.0f};
        listener.stop_after = stop_after;
        rig.state.observers = {
            .speed_windows = &listener, .countdown = &listener, .stop = &listener};
        start_ns = rig.sim.now_ns();
        run_speed_measurement(rig.state, dialog);
        end_ns = rig.sim.now_ns();
    }

    // The electrical speeds of the windows the listener was told of, as the dialog shows them.
    Strings electrical_speeds_told() const {
        Strings speeds;
        for (const SpeedWindow& window : listener.windows) {
            speeds.push_back(std::to_string(window.speeds.electrical_rpm));
        }
        return speeds;
    }

    // The trace's events of the break line (the reset line) and the clock and data lines.
    std::string line_trace() const {
        return rig.sim.trace_text(
            {.sources = {sim::LineSource::Break, sim::LineSource::Rts, sim::LineSource::Dtr}});
    }
    double seconds() const { return static_cast<double>(end_ns - start_ns) / kNsPerSecond; }

    MotorRig rig;
    RecordingDialog dialog;
    Listener listener;
    uint64_t start_ns = 0;
    uint64_t end_ns = 0;
};

void expect_run_buttons_enabled(const RecordingDialog& dialog, bool enabled) {
    for (const int id : {ids::kReleaseMotorButton, ids::kOk, ids::kSaveMotorValuesButton}) {
        EXPECT_EQ(dialog.is_enabled(id), enabled) << id;
    }
}

TEST(SpeedMeasurement, MotorThatNeverStartsCountsDownAndEndsWithTheBeep) {
    MeasurementRun run({500 * kNsPerMs, {}, 0.5});
    EXPECT_EQ(run.dialog.texts_of(ids::kRotorSpeedField),
              (Strings{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0", " "}));
    EXPECT_EQ(run.listener.countdown, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(run.rig.state.outcome.failure, Failure::MotorNotStarted);
    EXPECT_TRUE(run.listener.windows.empty());
    EXPECT_EQ(run.dialog.texts_of(ids::kSpeedRotorLabel),
              (Strings{"Sek. Restzeit", "Prop-Drehzahl,  U/min"}));
    // One second a step: the "9" after the first second, the "0" after the tenth.
    std::vector<uint64_t> steps;
    for (const DialogChange& change : run.dialog.changes()) {
        if (change.id == ids::kRotorSpeedField && change.text != " ") {
            steps.push_back(change.time_ns);
        }
    }
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_NEAR(static_cast<double>(steps.back() - steps.front()) / kNsPerMs, 9000.0, 10.0);
    EXPECT_EQ(run.rig.desktop.beep_count(), 1);
    EXPECT_TRUE(run.rig.desktop.messages().empty());
    expect_run_buttons_enabled(run.dialog, true);
    // The speed fields were never touched; the controller ends held in reset.
    EXPECT_TRUE(run.dialog.texts_of(ids::kElectricalSpeedField).empty());
    EXPECT_FALSE(run.rig.sim.controller().running());
    // The adapter check (0.3 s), the release (0.25 s), ten seconds of waiting.
    EXPECT_NEAR(run.seconds(), 10.55, 0.01);
}

TEST(SpeedMeasurement, ReleaseSequenceAndTheControllerHeldInResetAtTheEnd) {
    MeasurementRun run({500 * kNsPerMs, {}, 0.5});
    const std::string trace = run.line_trace();
    // Port opened (DTR and RTS rise), the adapter check toggles DTR, then the release: reset
    // low, clock and data high, reset high with data held high; at the end reset low again.
    EXPECT_EQ(test::one_event_a_line(trace),
              test::one_event_a_line("DTR1 RTS1 DTR1 DTR0 BRK0 RTS1 DTR1 BRK1 DTR1 BRK0"));
    EXPECT_EQ(run.rig.sim.controller().boot_count(), 1);
    EXPECT_TRUE(run.rig.sim.controller().motor().pulses() == 0);
}

TEST(SpeedMeasurement, RunningMotorShowsEachWindowUntilItStops) {
    // 50 Hz for 7 s from 1.5 s after the release: the first pulse falls at 1.51 s and starts
    // the windows; three full windows of 100 pulses follow, then 49 before the motor stops.
    MeasurementRun run({1500 * kNsPerMs, {{50.0, 7 * kNsPerSecond}}, 0.5});
    EXPECT_EQ(run.dialog.texts_of(ids::kElectricalSpeedField),
              (Strings{"3000", "3000", "3000", "1470", " "}));
    EXPECT_EQ(run.electrical_speeds_told(), (Strings{"3000", "3000", "3000", "1470"}));
    EXPECT_EQ(run.rig.state.outcome.speed_windows, run.listener.windows);
    EXPECT_EQ(run.listener.countdown, std::vector<int>{9});
    EXPECT_EQ(run.dialog.texts_of(ids::kMaxFrequencyField), (Strings{"50", "50", "50", "24", " "}));
    EXPECT_EQ(run.dialog.texts_of(ids::kMotorSpeedField),
              (Strings{"428", "428", "428", "210", " "}));
    // The countdown showed one second without a pulse; then the propeller speeds.
    EXPECT_EQ(run.dialog.texts_of(ids::kRotorSpeedField),
              (Strings{"9", " 107", " 107", " 107", "  52", " "}));
    EXPECT_EQ(run.dialog.texts_of(ids::kSpeedRotorLabel),
              (Strings{"Sek. Restzeit", "Prop-Drehzahl,  U/min"}));
    EXPECT_EQ(run.rig.desktop.beep_count(), 1);
    expect_run_buttons_enabled(run.dialog, true);
    EXPECT_FALSE(run.rig.sim.controller().running());
    // Buttons went off before the first field changed and came back on only at the end.
    const auto& changes = run.dialog.changes();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().id, ids::kReleaseMotorButton);
    EXPECT_EQ(changes.front().text, "off");
    // The adapter check, the release, the first pulse, four windows with pulses, one without.
    EXPECT_NEAR(run.seconds(), 0.3 + 0.25 + 1.51 + 5 * 2.0, 0.01);
}

TEST(SpeedMeasurement, AStopRequestEndsTheRunAfterTheWindowItWaitedFor) {
    // 50 Hz for a minute: only the stop ends the run, as the motor stop would.
    MeasurementRun run({1500 * kNsPerMs, {{50.0, 60 * kNsPerSecond}}, 0.5},
                       /*counts_line_changes=*/true, sim::SimCosts{}.modem_status_ns,
                       /*stop_after=*/2);
    EXPECT_EQ(run.electrical_speeds_told(), (Strings{"3000", "3000"}));
    EXPECT_EQ(run.dialog.texts_of(ids::kElectricalSpeedField), (Strings{"3000", "3000", " "}));
    EXPECT_EQ(run.rig.state.outcome.failure, Failure::None);
    EXPECT_EQ(run.rig.desktop.beep_count(), 1);
    expect_run_buttons_enabled(run.dialog, true);
    EXPECT_FALSE(run.rig.sim.controller().running()) << "held in reset";
    // The adapter check, the release, the first pulse, two windows and no further one.
    EXPECT_NEAR(run.seconds(), 0.3 + 0.25 + 1.51 + 2 * 2.0, 0.01);
}

TEST(SpeedMeasurement, WindowKeepsPaintingWhileItRuns) {
    MeasurementRun run({1500 * kNsPerMs, {{50.0, 3 * kNsPerSecond}}, 0.5});
    const double expected = run.seconds() * 1000.0 / kDispatchIntervalMs;
    EXPECT_GT(run.rig.desktop.dispatch_count(), expected * 0.9);
    EXPECT_LT(run.rig.desktop.dispatch_count(), expected * 1.05);
}

TEST(SpeedMeasurement, CounterPathAndSamplingPathShowTheSame) {
    const sim::MotorConfig motor{
        2500 * kNsPerMs,
        {{120.0, 3 * kNsPerSecond}, {0.0, 500 * kNsPerMs}, {333.0, 4 * kNsPerSecond}},
        0.3};
    // A sample every 20 us sees each high phase (at least 0.9 ms) many times.
    MeasurementRun counting(motor, true, 20'000);
    MeasurementRun sampling(motor, false, 20'000);
    for (const int id : {ids::kMaxFrequencyField, ids::kElectricalSpeedField, ids::kMotorSpeedField,
                         ids::kRotorSpeedField}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(counting.dialog.texts_of(id), sampling.dialog.texts_of(id));
    }
    EXPECT_GE(counting.dialog.texts_of(ids::kElectricalSpeedField).size(), 4u);
}

TEST(SpeedMeasurement, MissingAdapterClosesTheDialog) {
    MotorRig rig(motor_controller({}));
    rig.sim.options().adapter_present = false;
    RecordingDialog dialog(ids::kSpeedDialog, rig.sim);
    run_speed_measurement(rig.state, dialog);
    ASSERT_EQ(rig.desktop.messages().size(), 1u);
    EXPECT_EQ(rig.desktop.messages()[0].text, "adapter?");
    EXPECT_EQ(rig.desktop.messages()[0].caption, "Error!");
    EXPECT_EQ(rig.desktop.messages()[0].owner, nullptr);
    EXPECT_TRUE(dialog.ended());
    EXPECT_EQ(dialog.end_result(), ids::kOk);
    EXPECT_TRUE(dialog.changes().empty());
}

}  // namespace
}  // namespace vl::test
