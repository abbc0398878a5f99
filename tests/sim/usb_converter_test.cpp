// The USB converter in front of the adapter: its stale modem status and its period-sized
// deliveries in the model, and the Read over SPI that must still return the controller's
// values on it, in virtual time.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "headless/headless_form.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "link/link_commands.h"
#include "link/link_session.h"
#include "params/read_parameters.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "tests/sim/sim_fixture.h"
#include "tests/sim/usb_inventory.h"

namespace vl::sim::test {
namespace {

constexpr uint64_t kNsPerMs = 1'000'000;

SimOptions behind(const UsbConverter& converter, Wiring wiring = Wiring::SpiAdapter) {
    SimOptions options;
    options.usb_converter = converter;
    options.wiring = wiring;
    options.record_trace = false;
    return options;
}

bool dsr_reported(Simulator& sim) {
    uint32_t status = 0;
    EXPECT_TRUE(sim.serial().get_modem_status(status));
    return (status & kModemDsrOn) != 0;
}

TEST(UsbConverter, ReportsTheStatusOfThePeriodsStartAndCostsItsRequests) {
    Simulator sim(behind(usb_presets::typical_default_latency()));
    ASSERT_TRUE(sim.serial().open("COM1"));  // raises DTR: DSR follows through the adapter
    sim.clock().pass_ms(16 - static_cast<uint32_t>(sim.now_ns() / kNsPerMs));
    ASSERT_TRUE(dsr_reported(sim)) << "a whole period after the change";
    const uint64_t before_ns = sim.now_ns();
    ASSERT_TRUE(sim.serial().set_dtr(false));
    EXPECT_EQ(sim.now_ns() - before_ns, 500'000u) << "a line change is a request";
    EXPECT_TRUE(dsr_reported(sim)) << "the converter has not sent the fall yet";
    sim.clock().pass_ms(16);
    EXPECT_FALSE(dsr_reported(sim));
}

TEST(UsbConverter, HandsOnReceivedBytesAtTheEndOfEachPeriod) {
    SimOptions options = behind(usb_presets::typical_low_latency(), Wiring::UartLink);
    options.record_trace = true;
    SimProgram program(options);
    ASSERT_EQ(connect_controller(program.state), ConnectResult::Connected);
    ASSERT_EQ(program.state.link_mode, LinkMode::UartLink);
    EXPECT_EQ(read_param_byte(program.state, 30), program.sim.controller().cell(30));
    int received = 0;
    for (const LineEvent& event : program.sim.trace()) {
        if (event.source == LineSource::Rx) {
            ++received;
            EXPECT_EQ(event.time_ns % kNsPerMs, 0u) << "byte " << received;
        }
    }
    EXPECT_GE(received, 3) << "the reply of the read at least";
}

// Each preset: the Read command on the SPI link returns the controller's values, as the
// program learns from the system that COM1 is a USB converter and lets each sample wait for a
// fresh status.
class ReadBehindConverter : public testing::TestWithParam<UsbConverter> {};

TEST_P(ReadBehindConverter, ReturnsTheControllersValues) {
    SimProgram program(behind(GetParam()));
    ConverterOnCom1 inventory;
    program.state.port_inventory = &inventory;
    headless::HeadlessForm form(ids::kMainDialog);
    program.state.main_window = program.state.current_window = &form;
    read_parameters(program.state, form);
    EXPECT_EQ(program.desktop.boxes, std::vector<std::string>{});
    EXPECT_EQ(form.item_text(ids::kStatusField), "OK");
    EXPECT_EQ(program.state.link_mode, LinkMode::SpiLink);
    EXPECT_EQ(program.state.identity.version_text, "V 10.11-1F");
    for (const uint8_t address : {30, 12, 14, 19, 35}) {
        EXPECT_EQ(read_param_byte(program.state, address), program.sim.controller().cell(address))
            << int{address};
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, ReadBehindConverter,
                         testing::Values(usb_presets::typical_low_latency(),
                                         usb_presets::typical_default_latency()),
                         [](const testing::TestParamInfo<UsbConverter>& info) {
                             return "period_" + std::to_string(info.param.period_ns / kNsPerMs) +
                                    "ms";
                         });

// Taken for a port of the machine, the default converter's samples read the status of an
// earlier period: bits of the previous answer, not the controller's values.
TEST(ReadBehindConverter, UnknownConverterAtTheDefaultLatencyMisreads) {
    SimProgram program(behind(usb_presets::typical_default_latency()));
    ASSERT_EQ(detect_adapter(program.state), 0);
    restart_controller(program.state);
    int wrong = 0;
    for (const uint8_t address : {30, 12, 14, 19, 35}) {
        wrong += read_param_byte(program.state, address) != program.sim.controller().cell(address);
    }
    EXPECT_GT(wrong, 0);
}

}  // namespace
}  // namespace vl::sim::test
