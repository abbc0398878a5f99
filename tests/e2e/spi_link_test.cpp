// The SPI link end to end: the program's bit-banged transfers as real modem-line requests on
// a pty, which the modem shim hands to the simulated adapter and controller in real time.
// Runs with the modem shim in LD_PRELOAD (set by CTest).

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "link/link_commands.h"
#include "link/link_session.h"
#include "sim/controller_presets.h"
#include "tests/e2e/link_fixture.h"

namespace vl::e2e {
namespace {

// An SPI-only controller, held in reset until the program restarts it.
class SpiOverPty : public LinkOverPty {
  protected:
    void SetUp() override { start(sim::presets::spi_only(), sim::Wiring::SpiAdapter); }
};

// The first connect of a run, the only test here that goes the whole way.
TEST_F(SpiOverPty, SessionDetectsTheAdapterRestartsAndProbes) {
    ASSERT_EQ(connect_controller(*state), ConnectResult::Connected)
        << boxes() << state->last_error_text;
    ASSERT_EQ(state->link_mode, LinkMode::SpiLink);
    EXPECT_TRUE(state->port.adapter_detected);
    EXPECT_EQ(boxes(), "");
    EXPECT_EQ(rig->with_controller([](sim::SimController& c) { return c.boot_count(); }), 1);
    // The paced probe meets a controller held in reset: nothing is decoded. After the restart
    // both probe bytes are; the code comes back during the second.
    EXPECT_EQ(command_log(), "spi probe -> FC\nspi probe -> FC\n");
    // Detection: DSR follows DTR up and down. Restart: reset low, data high, clock low, then
    // the controller released.
    const std::string requests = rig->requests_text();
    EXPECT_NE(requests.find("raise DTR, get, lower DTR, get, "
                            "break off, raise DTR, lower RTS, break on, "),
              std::string::npos)
        << requests;
}

TEST_F(SpiOverPty, RequestsReachTheTerminalAndCarryOnlyTheAdapterLines) {
    reach_over_spi();
    EXPECT_EQ(read_param_byte(*state, 30), cell(30));
    std::vector<SeenRequest> seen = rig->requests();
    ASSERT_FALSE(seen.empty());
    int line_changes = 0;
    int breaks = 0;
    for (const SeenRequest& request : seen) {
        switch (request.request) {
            case TIOCMBIS:
            case TIOCMBIC:
                ++line_changes;
                EXPECT_TRUE(request.line_bits == TIOCM_DTR || request.line_bits == TIOCM_RTS ||
                            request.line_bits == (TIOCM_DTR | TIOCM_RTS))
                    << request.line_bits;
                // A pty has no modem lines: the driver refuses, which is why the shim answers.
                EXPECT_EQ(request.kernel_errno, ENOTTY);
                break;
            case TIOCMGET:
                EXPECT_EQ(request.kernel_errno, ENOTTY);
                break;
            case TIOCSBRK:
            case TIOCCBRK:
                ++breaks;
                EXPECT_EQ(request.kernel_errno, 0) << "the pty's tty layer takes the break";
                break;
            case TIOCGSERIAL:
                break;
            default:
                ADD_FAILURE() << "unexpected request " << request.request;
        }
    }
    // The probe's two bytes and the read's three: 40 bits, each at least data, clock up and
    // clock down.
    EXPECT_GE(line_changes, 40 * 3);
    EXPECT_EQ(breaks, 2) << "reset low, then released";
}

TEST_F(SpiOverPty, ReadReturnsTheCellAndWriteIsReadBack) {
    reach_over_spi();
    const std::vector<std::pair<uint8_t, uint8_t>> cells{{30, 16}, {12, 102}, {14, 0}};
    for (const auto& [address, value] : cells) {
        rig->with_controller([&](sim::SimController& c) { c.set_cell(address, value); });
        EXPECT_EQ(read_param_byte(*state, address), value) << int{address};
    }

    EXPECT_EQ(write_param_byte(*state, 14, 0xC3), 0);
    EXPECT_EQ(cell(14), 0xC3);
    EXPECT_EQ(read_param_byte(*state, 14), 0xC3);

    rig->with_controller([](sim::SimController& c) { c.faults().stuck_cell = 19; });
    const uint8_t before = cell(19);
    EXPECT_EQ(write_param_byte(*state, 19, before ^ 0x5A), 1);
    EXPECT_EQ(cell(19), before);
    const std::string log = command_log();
    EXPECT_EQ(log.find("lost"), std::string::npos) << "the program kept the firmware's pace";
    EXPECT_NE(log.find("spi write 0E C3 -> C3\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace vl::e2e
