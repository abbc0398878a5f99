// The controller's SPI side as the program's line layer drives it.

#include <gtest/gtest.h>

#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/spi_transfer.h"
#include "link/link_session.h"
#include "sim/controller_presets.h"
#include "tests/sim/sim_fixture.h"

namespace vl::sim::test {
namespace {

TEST(SimProbe, RestartedControllerAnswersItsDeviceCode) {
    for (uint8_t code : {0xFC, 0xFA, 0xFE, 0x00, 0xFF}) {
        SimProgram program(SimOptions{.controller = presets::other_device(code)});
        ASSERT_EQ(detect_adapter(program.state), 0);
        restart_controller(program.state);
        EXPECT_EQ(probe_device(program.state), code) << int(code);
    }
}

}  // namespace
}  // namespace vl::sim::test
