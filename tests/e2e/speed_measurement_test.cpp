// The speed measurement end to end: the real serial backend on a pty, the program's real
// clock, and the simulated motor behind the modem shim, counted from the far side's CTS change
// counter (TIOCGICOUNT). The sampling path is compared with it in virtual time (tests/motor):
// in real time on a busy machine, a sampling loop that is held back misses pulses, which is
// why the counter is read where the driver has one.
// Runs with the modem shim in LD_PRELOAD (set by CTest).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_box.h"
#include "headless/headless_form.h"
#include "motor/speed_figures.h"
#include "motor/speed_measurement.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "tests/e2e/link_fixture.h"

namespace vl::e2e {
namespace {

constexpr uint64_t kNsPerMs = 1'000'000;

// The measurement dialog, keeping the pulse counts its windows showed.
class SpeedDialog : public headless::HeadlessForm {
  public:
    SpeedDialog() : HeadlessForm(ids::kSpeedDialog) {}
    void set_item_text(int id, std::string_view text) override {
        HeadlessForm::set_item_text(id, text);
        if (id == ids::kElectricalSpeedField && text != kBlank) {
            pulses.push_back(std::stoi(std::string(text)) / kElectricalRpmPerPulse);
        }
    }
    std::vector<int> pulses;
};

using MeasurementOverPty = LinkOverPty;

// 50 Hz for 2.5 s from 0.2 s after the release: one full window of 100 pulses, then the rest
// of the run, then an empty window ends it.
TEST_F(MeasurementOverPty, CountsTheMotorsPulsesFromTheLineCounter) {
    sim::ControllerConfig controller = sim::presets::with_lock_byte(0xFD);
    controller.motor = {200 * kNsPerMs, {{50.0, 2500 * kNsPerMs}}, 0.5};
    start(controller, sim::Wiring::SpiAdapter);
    state->motor = {2, 1.0f};
    SpeedDialog dialog;
    run_speed_measurement(*state, dialog);
    EXPECT_EQ(boxes(), "");
    ASSERT_EQ(dialog.pulses.size(), 2u);
    // A fall within the real clock's jitter of a window's end may land in either window.
    EXPECT_NEAR(dialog.pulses[0], 100, 1);
    const int sent = static_cast<int>(
        rig->with_controller([](sim::SimController& c) { return c.motor().pulses(); }));
    EXPECT_EQ(sent, 125);
    // None is lost between the windows; the first pulse only starts them.
    EXPECT_EQ(dialog.pulses[0] + dialog.pulses[1], sent - 1);
    EXPECT_NE(rig->requests_text().find("count"), std::string::npos);
    EXPECT_FALSE(rig->with_controller([](sim::SimController& c) { return c.running(); }));
}

}  // namespace
}  // namespace vl::e2e
