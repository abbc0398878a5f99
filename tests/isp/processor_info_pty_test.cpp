// "Prozessor-Info" end to end: the program's real serial backend on a pty, its instructions as
// real modem-line requests that the modem shim hands to the simulated adapter, controller and
// chip in real time. Runs with the modem shim in LD_PRELOAD (set by CTest).

#include <gtest/gtest.h>

#include "app/main_window_commands.h"
#include "headless/headless_form.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "tests/e2e/link_fixture.h"

namespace vl::e2e {
namespace {

class ProcessorInfoOverPty : public LinkOverPty {};

TEST_F(ProcessorInfoOverPty, ReadsTheChipThroughTheRealSerialBackend) {
    sim::ControllerConfig config = sim::presets::spi_only();
    config.chip.signature = {0x1E, 0x93, 0x07};
    config.chip.fuse_high = 0xD9;
    config.chip.fuse_low = 0xE1;
    config.chip.lock_bits = 0xFC;
    config.chip.out_of_step_bits = 30;  // two clock pulses short
    start(config, sim::Wiring::SpiAdapter);
    headless::HeadlessForm window(ids::kMainDialog);
    state->main_window = &window;
    ASSERT_TRUE(run_main_window_command(*state, window, ids::kMenuProcessorInfo));
    EXPECT_EQ(boxes(),
              "Info:: Vendor Code: 1E\nPart Family: 93\nPart Number: 07\n\nLockbits: FC\n"
              "Fuse HB: D9\nFuse LB: E1\n\n");
    EXPECT_EQ(window.item_text(ids::kStatusField), " ");
    EXPECT_FALSE(window.is_enabled(ids::kStatusField));
}

}  // namespace
}  // namespace vl::e2e
