#pragma once
// The program's state on COM3, a pseudo-terminal opened by the real serial backend through a
// ports file, with the program's real clock, and the simulated controller on the far side.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/program_state.h"
#include "headless/scripted_desktop.h"
#include "line/serial_port.h"
#include "posix/monotonic_tick_clock.h"
#include "posix/posix_serial_device.h"
#include "tests/e2e/controller_rig.h"
#include "tests/support/chosen_port.h"

namespace vl::e2e {

class LinkOverPty : public testing::Test {
  protected:
    void start(const sim::ControllerConfig& config, sim::Wiring wiring) {
        rig = std::make_unique<ControllerRig>(config, wiring);
        ASSERT_TRUE(rig->start()) << rig->failure();
        device = std::make_unique<posix::PosixSerialDevice>(rig->start_directory());
        state = std::make_unique<ProgramState>(*device, clock, desktop);
        test::choose_port(*state, "COM3");
    }

    std::string command_log() {
        return rig->with_controller([](sim::SimController& c) { return c.command_log_text(); });
    }
    uint8_t cell(uint8_t address) {
        return rig->with_controller([address](sim::SimController& c) { return c.cell(address); });
    }
    std::string boxes() const {
        std::string text;
        for (const auto& message : desktop.messages()) {
            text += message.caption + ": " + message.text + "\n";
        }
        return text;
    }

    // Torn down in reverse: the program lets go of the port before the rig stops.
    std::unique_ptr<ControllerRig> rig;
    posix::MonotonicTickClock clock;
    headless::ScriptedDesktop desktop;
    std::unique_ptr<posix::PosixSerialDevice> device;
    std::unique_ptr<ProgramState> state;
};

}  // namespace vl::e2e
