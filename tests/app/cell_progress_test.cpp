// The progress of a long Read or Write in the main window's bar, through the window's command
// table: shown for the SPI link behind a USB adapter, where a Read takes half a minute, and not
// for a quick Read on a port of the machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/main_window_commands.h"
#include "headless/headless_form.h"
#include "params/main_form.h"
#include "resources/ids.h"
#include "sim/usb_converter.h"
#include "tests/sim/sim_fixture.h"
#include "tests/sim/usb_inventory.h"

namespace vl::test {
namespace {

struct BarSeen {
    std::vector<int> shown;
    std::optional<int> at_end;
    int boxes = 0;
};

BarSeen run_command(int command, std::optional<sim::UsbConverter> converter, sim::Wiring wiring) {
    sim::SimOptions options;
    options.usb_converter = converter;
    options.wiring = wiring;
    options.record_trace = false;
    sim::test::SimProgram program(options);
    sim::test::ConverterOnCom1 usb;
    if (converter) {
        program.state.port_inventory = &usb;
    }
    headless::HeadlessForm form(ids::kMainDialog);
    fill_main_form_lists(form);  // as the window's start-up does
    program.state.main_window = program.state.current_window = &form;
    if (command != ids::kReadButton) {
        static_cast<void>(run_main_window_command(program.state, form, ids::kReadButton));
    }
    const std::size_t before = form.progress_shown().size();
    static_cast<void>(run_main_window_command(program.state, form, command));
    BarSeen seen;
    seen.shown.assign(form.progress_shown().begin() + static_cast<std::ptrdiff_t>(before),
                      form.progress_shown().end());
    seen.at_end = form.progress();
    seen.boxes = static_cast<int>(program.desktop.boxes.size());
    return seen;
}

TEST(CellProgress, LongReadAndWriteShowTheirCellsInTheBarAndTakeItAwayAtTheEnd) {
    for (const int command : {ids::kReadButton, ids::kWriteButton}) {
        SCOPED_TRACE(command);
        const BarSeen run = run_command(command, sim::usb_presets::typical_default_latency(),
                                        sim::Wiring::SpiAdapter);
        EXPECT_EQ(run.boxes, 0);
        ASSERT_GE(run.shown.size(), 5u);
        EXPECT_TRUE(std::is_sorted(run.shown.begin(), run.shown.end()));
        EXPECT_GT(run.shown.front(), 0) << "shown once the cells have taken a second";
        EXPECT_LT(run.shown.front(), 50);
        EXPECT_EQ(run.shown.back(), 100);
        EXPECT_EQ(run.at_end, std::nullopt);
    }
}

TEST(CellProgress, QuickReadShowsNoBar) {
    for (const auto wiring : {sim::Wiring::UartLink, sim::Wiring::SpiAdapter}) {
        const BarSeen run = run_command(ids::kReadButton, std::nullopt, wiring);
        EXPECT_EQ(run.boxes, 0);
        EXPECT_EQ(run.shown, std::vector<int>{});
        EXPECT_EQ(run.at_end, std::nullopt);
    }
}

}  // namespace
}  // namespace vl::test
