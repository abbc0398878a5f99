#pragma once
// The main window over the simulated adapter and controller, as the fuzz targets of the Read
// command drive it: the headless main form with its lists filled, a scripted desktop that
// answers every box with OK, and COM1 chosen. The program's port stands in front of the
// simulator's and may garble what the controller sends.
//
// After a Read it checks what holds whatever the controller said: the command ends in bounded
// virtual time, the status field is disabled again, success and failure are told apart (OK,
// the beep and the Write button, or at least one box), and no cell of the controller changed.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controller/command_frame.h"
#include "controller/controller_identity.h"
#include "core/program_state.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/garbling_serial_device.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "params/main_form.h"
#include "params/read_parameters.h"
#include "params/write_parameters.h"
#include "resources/ids.h"
#include "resources/templates.h"
#include "sim/simulator.h"
#include "tests/support/chosen_port.h"

namespace vl::fuzz {

// Longest a Read may take in virtual time. A Read over SPI takes well under two seconds, one
// that runs into every time-out of the handshakes a few seconds; anything near this limit is a
// command that would seem to hang at the desk.
inline constexpr uint64_t kReadTimeLimitNs = 30'000'000'000ULL;
// A Write sets each cell with a pause and a read-back; it may take longer than a Read.
inline constexpr uint64_t kWriteTimeLimitNs = 60'000'000'000ULL;

inline sim::SimOptions quiet_options(sim::SimOptions options) {
    options.record_trace = false;
    return options;
}

struct ReadOutcome {
    bool succeeded = false;
    uint64_t took_ns = 0;
};

class ReadRig {
  public:
    // noise: what garbles the controller's replies (see GarblingSerialDevice); none for an
    // intact line.
    ReadRig(sim::SimOptions options, std::vector<uint8_t> noise)
        : sim(quiet_options(std::move(options))), port(sim.serial(), std::move(noise)) {
        test::choose_port(state);
        state.main_window = &form;
        fill_main_form_lists(form);
    }

    ReadOutcome read() {
        const sim::EepromCells cells_before = sim.controller().cells();
        const std::size_t boxes_before = desktop.messages().size();
        const int beeps_before = desktop.beep_count();
        const uint64_t start_ns = sim.now_ns();
        read_parameters(state, form);
        ReadOutcome outcome;
        outcome.took_ns = sim.now_ns() - start_ns;
        require(outcome.took_ns < kReadTimeLimitNs, "a Read ends in bounded time",
                std::to_string(outcome.took_ns / 1'000'000) + " ms");
        require(!form.is_enabled(ids::kStatusField), "a Read leaves the status field disabled");
        require(sim.controller().cells() == cells_before, "a Read changes no cell");
        outcome.succeeded = desktop.beep_count() > beeps_before;
        const bool told = desktop.messages().size() > boxes_before;
        if (outcome.succeeded) {
            require(form.item_text(ids::kStatusField) == kStatusDone, "a Read that beeps shows OK");
            require(form.is_enabled(ids::kWriteButton), "a Read that succeeds enables Write");
            require(vl::values_read(state.identity.version_word),
                    "a Read that succeeds leaves the values read");
            require(state.link_mode != LinkMode::NoLink, "a Read that succeeds has a link");
            require(!told, "a Read that succeeds shows no box", last_box_text(boxes_before));
        } else {
            require(told, "a Read that fails tells why");
        }
        return outcome;
    }

    // The Write command on the form as the Read left it; refusals and failures are fine, a
    // crash, a hang, or an end that neither beeps nor shows a box are not. (A refused pulse
    // leaves the status field as it stands, so its state is not checked here.)
    bool write() {
        const std::size_t boxes_before = desktop.messages().size();
        const int beeps_before = desktop.beep_count();
        const uint64_t start_ns = sim.now_ns();
        write_parameters(state, form);
        require(sim.now_ns() - start_ns < kWriteTimeLimitNs, "a Write ends in bounded time");
        const bool succeeded = desktop.beep_count() > beeps_before;
        const bool told = desktop.messages().size() > boxes_before;
        require(succeeded != told, "a Write either succeeds or tells why");
        if (succeeded) {
            require(form.item_text(ids::kStatusField) == kStatusDone &&
                        !form.is_enabled(ids::kStatusField),
                    "a Write that succeeds shows OK in the disabled status field");
        }
        return succeeded;
    }

    // What the main form shows, control by control, apart from what only tells how the last
    // command went (the status field and the Write button).
    std::string form_snapshot() const {
        std::string shown;
        for (const ControlTemplate& control : form.dialog_template()->controls) {
            if (control.id <= 0 || control.id == ids::kStatusField ||
                control.id == ids::kWriteButton) {
                continue;
            }
            shown += std::to_string(control.id) + "='" + form.item_text(control.id) + "'" +
                     (form.is_checked(control.id) ? " checked" : "") +
                     (form.is_enabled(control.id) ? "" : " disabled") + " entry " +
                     std::to_string(form.list_selection(control.id)) + "\n";
        }
        return shown;
    }

    sim::Simulator sim;
    headless::ScriptedDesktop desktop;

  private:
    std::string last_box_text(std::size_t from) const {
        return desktop.messages().size() > from ? desktop.messages().back().text : std::string();
    }

  public:
    GarblingSerialDevice port;
    ProgramState state{port, sim.clock(), desktop};
    headless::HeadlessForm form{ids::kMainDialog};
};

}  // namespace vl::fuzz
