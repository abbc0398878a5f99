#pragma once
// The motor tools over the simulated adapter and controller: a program state on COM1, a
// scripted desktop, and a dialog that notes every change of its fields, labels and buttons
// with the simulated time, so that a test can follow a measurement as the user saw it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "sim/simulator.h"
#include "tests/controller/settings_fixture.h"
#include "tests/support/boxes.h"
#include "tests/support/chosen_port.h"
#include "tests/support/read_ok.h"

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
        test::choose_port(state);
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

// The main window over the simulator, with a settings file holding the motor values in a
// temporary start directory.
struct MainWindowRig {
    explicit MainWindowRig(sim::ControllerConfig controller,
                           sim::Wiring wiring = sim::Wiring::SpiAdapter)
        : sim(sim::SimOptions{.controller = std::move(controller), .wiring = wiring}) {
        test::choose_port(state);
        state.main_window = &form;
        form.init();
        write_motor_values(" 2", "1.00");
    }

    void write_motor_values(const std::string& pole, const std::string& ratio) {
        directory.write_file("vlsetup.cfg", settings_bytes("COM1", pole, ratio));
    }
    // The motor values as the settings file holds them: pole count text and ratio text.
    std::pair<std::string, std::string> stored_motor_values() const {
        const std::string bytes = directory.read_file("vlsetup.cfg");
        if (bytes.size() < 260) {
            return {};
        }
        return {bytes.substr(256, 2), bytes.substr(260)};
    }

    // Read in the main window, checked to succeed; then no boxes, beeps or log left over.
    void read_ok() {
        ASSERT_NO_FATAL_FAILURE(test::read_ok(form, desktop));
        sim.controller().clear_command_log();
        desktop = headless::ScriptedDesktop{};
    }

    std::vector<std::string> message_texts() const { return test::message_texts(desktop); }
    // The controller's decoded reads and writes, "read 1B" and "write 1B 00", in order.
    std::vector<std::string> cell_accesses() {
        std::vector<std::string> accesses;
        for (const auto& record : sim.controller().command_log()) {
            char text[32];
            if (record.kind == sim::CommandKind::Read && record.operands.size() == 1) {
                std::snprintf(text, sizeof text, "read %02X", record.operands[0]);
            } else if (record.kind == sim::CommandKind::Write && record.operands.size() == 2) {
                std::snprintf(text, sizeof text, "write %02X %02X", record.operands[0],
                              record.operands[1]);
            } else {
                continue;
            }
            accesses.emplace_back(text);
        }
        return accesses;
    }

    TempStartDirectory directory;
    sim::Simulator sim;
    headless::ScriptedDesktop desktop;
    ProgramState state{sim.serial(), sim.clock(), desktop, directory.path().string()};
    MainWindowHandler handler{state, PortAtStart::GivenByFrontEnd};
    headless::HeadlessForm form{ids::kMainDialog, &handler};
};

}  // namespace vl::test
