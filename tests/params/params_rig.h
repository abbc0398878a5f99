#pragma once
// The main window over the simulated adapter and controller, for the Read, Write and lock
// tests: a headless main form whose buttons run the real command handlers, a scripted desktop
// and a chosen port, on either wiring of the controller.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window_commands.h"
#include "app/shell.h"
#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "params/lock_functions.h"
#include "params/main_form.h"
#include "params/read_parameters.h"
#include "params/write_parameters.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "sim/simulator.h"
#include "tests/support/boxes.h"
#include "tests/support/chosen_port.h"
#include "tests/support/read_ok.h"
#include "tests/support/sim_options.h"

namespace vl::test {

// What the StatusField showed at one repaint: its text without trailing blanks, and whether it
// was enabled.
struct StatusShown {
    std::string text;
    bool enabled;
    bool operator==(const StatusShown&) const = default;
};

inline void PrintTo(const StatusShown& s, std::ostream* os) {
    *os << '"' << s.text << '"' << (s.enabled ? " on" : " off");
}

// The main form, noting the StatusField at every repaint (a change the user cannot see until
// the window is painted does not count), each state once while it stays the same.
class StatusRecordingForm : public headless::HeadlessForm {
  public:
    using HeadlessForm::HeadlessForm;

    void repaint() override {
        HeadlessForm::repaint();
        std::string text = item_text(ids::kStatusField);
        text.erase(text.find_last_not_of(' ') + 1);
        const StatusShown shown{text, is_enabled(ids::kStatusField)};
        if (painted_.empty() || !(painted_.back() == shown)) {
            painted_.push_back(shown);
        }
    }
    const std::vector<StatusShown>& statuses_painted() const { return painted_; }
    void clear_statuses_painted() { painted_.clear(); }

  private:
    std::vector<StatusShown> painted_;
};

// A written cell as the controller's firmware decoded it.
struct CellWritten {
    uint8_t address;
    uint8_t value;
    bool operator==(const CellWritten&) const = default;
};

inline void PrintTo(const CellWritten& w, std::ostream* os) {
    *os << int(w.address) << "=" << int(w.value);
}

class ParamsRig {
  public:
    ParamsRig(sim::ControllerConfig controller, sim::Wiring wiring)
        : sim(with_controller(std::move(controller), wiring)) {
        test::choose_port(state);
        state.main_window = &form;
        form.init();
    }

    sim::SimController& controller() { return sim.controller(); }

    // Read with a check that it succeeded, then a clean command log and no boxes left over.
    void read_ok() {
        ASSERT_NO_FATAL_FAILURE(test::read_ok(form, desktop));
        controller().clear_command_log();
    }

    std::vector<uint8_t> addresses_read() { return operands_of(sim::CommandKind::Read); }
    std::vector<CellWritten> cells_written() {
        std::vector<CellWritten> writes;
        for (const auto& record : sim.controller().command_log()) {
            if (record.kind == sim::CommandKind::Write && record.operands.size() == 2) {
                writes.push_back({record.operands[0], record.operands[1]});
            }
        }
        return writes;
    }
    std::vector<std::string> message_texts() const { return test::message_texts(desktop); }

    sim::Simulator sim;
    headless::ScriptedDesktop desktop;
    ProgramState state{sim.serial(), sim.clock(), desktop};
    MainWindowHandler handler{state, PortAtStart::GivenByFrontEnd};
    StatusRecordingForm form{ids::kMainDialog, &handler};

  private:
    std::vector<uint8_t> operands_of(sim::CommandKind kind) {
        std::vector<uint8_t> addresses;
        for (const auto& record : sim.controller().command_log()) {
            if (record.kind == kind && !record.operands.empty()) {
                addresses.push_back(record.operands[0]);
            }
        }
        return addresses;
    }
};

// Runs a test body on both wirings: the SPI adapter and the controller's UART link.
class BothLinks : public ::testing::TestWithParam<sim::Wiring> {
  protected:
    ParamsRig rig_for(sim::ControllerConfig controller) {
        return {std::move(controller), GetParam()};
    }
};

inline std::string wiring_name(const ::testing::TestParamInfo<sim::Wiring>& info) {
    return info.param == sim::Wiring::SpiAdapter ? "Spi" : "Uart";
}

}  // namespace vl::test
