#pragma once
// The motor tools over the simulated adapter and controller: a program state on COM1, a
// scripted desktop, and a dialog that notes every change of its fields, labels and buttons
// with the simulated time, so that a test can follow a measurement as the user saw it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "sim/controller_presets.h"
#include "sim/simulator.h"

namespace vl::test {

// One change the dialog saw: a text set, or a control enabled or disabled.
struct DialogChange {
    uint64_t time_ns = 0;
    int id = 0;
    std::string text;  // the text set, or "on" / "off"
};

class RecordingDialog : public headless::HeadlessForm {
  public:
    RecordingDialog(int dialog_id, const sim::Simulator& sim)
        : HeadlessForm(dialog_id), sim_(sim) {}

    void set_item_text(int id, std::string_view text) override {
        HeadlessForm::set_item_text(id, text);
        changes_.push_back({sim_.now_ns(), id, std::string(text)});
    }
    void set_enabled(int id, bool enabled) override {
        HeadlessForm::set_enabled(id, enabled);
        changes_.push_back({sim_.now_ns(), id, enabled ? "on" : "off"});
    }

    const std::vector<DialogChange>& changes() const { return changes_; }
    // The texts set into one control, in order.
    std::vector<std::string> texts_of(int id) const {
        std::vector<std::string> texts;
        for (const DialogChange& change : changes_) {
            if (change.id == id) {
                texts.push_back(change.text);
            }
        }
        return texts;
    }

  private:
    const sim::Simulator& sim_;
    std::vector<DialogChange> changes_;
};

// The test program locked (lock byte bit 1 clear), so that a release starts the motor.
inline sim::ControllerConfig motor_controller(sim::MotorConfig motor) {
    sim::ControllerConfig config = sim::presets::with_lock_byte(0xFD);
    config.motor = std::move(motor);
    return config;
}

inline constexpr uint64_t kNsPerMs = 1'000'000;
inline constexpr uint64_t kNsPerSecond = 1'000'000'000;

struct MotorRig {
    explicit MotorRig(sim::ControllerConfig controller, bool counts_line_changes = true)
        : sim(options(std::move(controller), counts_line_changes)) {
        state.port.serial_chosen = true;
        state.port.label = "COM1";
        state.port.device_name = "COM1";
    }

    static sim::SimOptions options(sim::ControllerConfig controller, bool counts_line_changes) {
        sim::SimOptions options;
        options.controller = std::move(controller);
        options.counts_line_changes = counts_line_changes;
        return options;
    }

    sim::Simulator sim;
    headless::ScriptedDesktop desktop;
    ProgramState state{sim.serial(), sim.clock(), desktop};
};

}  // namespace vl::test
