#pragma once
// A program state wired to a simulator, with a desktop that only counts its boxes.

#include <string>
#include <vector>

#include "core/program_state.h"
#include "platform/desktop.h"
#include "sim/simulator.h"
#include "tests/support/chosen_port.h"

namespace vl::sim::test {

class CountingDesktop : public vl::Desktop {
  public:
    MessageResult message_box(DialogWindow*, const std::string& text, const std::string&,
                              MessageButtons) override {
        boxes.push_back(text);
        return MessageResult::Ok;
    }
    void beep() override {}
    int run_dialog(int, DialogWindow*, DialogHandler&) override { return 0; }
    std::optional<std::string> choose_file(DialogWindow*, const FileChoice&) override {
        return std::nullopt;
    }
    void open_url(const std::string&) override {}
    void dispatch_pending_events() override {}
    bool parallel_port_usable() const override { return false; }

    std::vector<std::string> boxes;
};

// The program's state on COM1 of a simulator made with the given options.
struct SimProgram {
    explicit SimProgram(SimOptions options = {})
        : sim(std::move(options)), state(sim.serial(), sim.clock(), desktop) {
        vl::test::choose_port(state);
    }

    Simulator sim;
    CountingDesktop desktop;
    ProgramState state;
};

}  // namespace vl::sim::test
