#pragma once
// The program's state on COM3, a pseudo-terminal opened by the real serial backend through a
// ports file, with the program's real clock, and the simulated controller on the far side.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/program_state.h"
#include "headless/scripted_desktop.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "link/link_session.h"
#include "posix/monotonic_tick_clock.h"
#include "posix/posix_serial_device.h"
#include "tests/e2e/controller_rig.h"
#include "tests/support/boxes.h"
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

    // Where an earlier command of the run leaves the program on the SPI adapter: the adapter
    // found, the controller restarted and reached over SPI, so the next connect takes the
    // quick check. A test about something else than the first connect starts here and skips
    // the UART handshake's time-outs, which cost a first connect about two seconds. Ends with
    // an empty command log.
    void reach_over_spi() {
        ASSERT_EQ(detect_adapter(*state), 0) << state->last_error_text;
        restart_controller(*state);
        state->link_mode = LinkMode::SpiLink;
        ASSERT_EQ(connect_controller(*state), ConnectResult::Connected)
            << boxes() << state->last_error_text;
        ASSERT_EQ(state->link_mode, LinkMode::SpiLink);
        // One paced probe of two bytes; the whole way would probe twice more.
        ASSERT_EQ(command_log(), "spi probe -> FC\nspi probe -> FC\n") << "the quick check";
        rig->with_controller([](sim::SimController& c) { c.clear_command_log(); });
    }

    std::string command_log() {
        return rig->with_controller([](sim::SimController& c) { return c.command_log_text(); });
    }
    uint8_t cell(uint8_t address) {
        return rig->with_controller([address](sim::SimController& c) { return c.cell(address); });
    }
    std::string boxes() const { return test::box_lines(desktop); }

    // Torn down in reverse: the program lets go of the port before the rig stops.
    std::unique_ptr<ControllerRig> rig;
    posix::MonotonicTickClock clock;
    headless::ScriptedDesktop desktop;
    std::unique_ptr<posix::PosixSerialDevice> device;
    std::unique_ptr<ProgramState> state;
};

}  // namespace vl::e2e
