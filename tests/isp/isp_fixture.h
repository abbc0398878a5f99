#pragma once
// The program's state on COM1 of a simulator in virtual time, its main window current (so
// that status output shows), and the serial programming on the lines read back from the
// simulator's trace.

#include <string>

#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "resources/ids.h"
#include "sim/simulator.h"
#include "tests/isp/programming_lines.h"
#include "tests/support/boxes.h"
#include "tests/support/chosen_port.h"

namespace vl::test {

inline sim::SimOptions with_chip(const sim::ProgrammingChip& chip) {
    sim::SimOptions options;
    options.controller.chip = chip;
    return options;
}

class IspProgram {
  public:
    explicit IspProgram(sim::SimOptions options = {}) : sim(std::move(options)) {
        test::choose_port(state);
        state.main_window = &window;
        state.current_window = &window;
    }

    sim::ProgrammingChip& chip() { return sim.controller().config().chip; }
    std::string lines() const { return programming_lines(sim.trace()); }
    std::string chip_log() { return sim.controller().programming_log_text(); }
    void clear_logs() {
        sim.clear_trace();
        sim.controller().clear_programming_log();
    }
    // "caption: text" of every box shown, one a line.
    std::string boxes() const { return box_lines(desktop, "|\n"); }

    sim::Simulator sim;
    headless::ScriptedDesktop desktop;
    ProgramState state{sim.serial(), sim.clock(), desktop};
    headless::HeadlessForm window{ids::kMainDialog};
};

// The instruction words of a Programming Enable and of the three signature reads, as the
// trace shows them.
inline const std::string kEnableLine = "AC53 0000\n";
inline const std::string kSignatureLines = "3000 0000\n3000 0100\n3000 0200\n";
// One unanswered resynchronisation attempt: Programming Enable, then its clock pulse.
inline const std::string kResyncAttempt = "AC53 0000\nclock pulse\n";

}  // namespace vl::test
