// The loader's side of the controller: page commands over both links fill its flash with
// exactly the bytes sent, and its fault switches fail a page or pull the port out between
// pages.

#include <gtest/gtest.h>

#include <vector>

#include "line/adapter.h"
#include "link/link_commands.h"
#include "link/link_session.h"
#include "sim/flash_image.h"
#include "tests/sim/sim_fixture.h"

namespace vl::sim::test {
namespace {

constexpr Wiring kBothWirings[] = {Wiring::SpiAdapter, Wiring::UartLink};

const char* name_of(Wiring wiring) {
    return wiring == Wiring::SpiAdapter ? "spi" : "uart";
}

// A connected program on the given wiring.
struct LoaderLink {
    explicit LoaderLink(Wiring wiring, SimOptions options = {}) : program(with(wiring, options)) {
        EXPECT_EQ(detect_adapter(program.state), 0);
        EXPECT_EQ(connect_controller(program.state), ConnectResult::Connected);
    }
    static SimOptions with(Wiring wiring, SimOptions options) {
        options.wiring = wiring;
        return options;
    }
    SimController& controller() { return program.sim.controller(); }
    // Sends one page the way an update does: select, a load per byte, program.
    int send_page(uint32_t page, const FlashBytes& bytes) {
        select_page(program.state, page);
        for (const auto& [address, value] : bytes) {
            load_page_byte(program.state, static_cast<uint8_t>(address % kFlashPageSize), value);
        }
        return program_page(program.state, page);
    }

    SimProgram program;
};

// Bytes of pages 1 and 3, page 3 only in part and with gaps, and a byte that is 0xFF itself.
const FlashBytes kTwoPages = [] {
    FlashBytes bytes;
    for (uint32_t offset = 0; offset < kFlashPageSize; ++offset) {
        bytes[64 + offset] = static_cast<uint8_t>(offset * 7 + 1);
    }
    bytes[3 * 64 + 0] = 0x00;
    bytes[3 * 64 + 9] = 0xFF;
    bytes[3 * 64 + 63] = 0x5A;
    return bytes;
}();

FlashBytes bytes_of_page(const FlashBytes& bytes, uint32_t page) {
    FlashBytes on_page;
    for (const auto& [address, value] : bytes) {
        if (address / kFlashPageSize == page) {
            on_page[address] = value;
        }
    }
    return on_page;
}

TEST(SimLoader, PagesHoldExactlyTheBytesLoadedOnBothLinks) {
    for (Wiring wiring : kBothWirings) {
        SCOPED_TRACE(name_of(wiring));
        LoaderLink link(wiring);
        EXPECT_EQ(link.send_page(1, bytes_of_page(kTwoPages, 1)), 0);
        EXPECT_EQ(link.send_page(3, bytes_of_page(kTwoPages, 3)), 0);
        EXPECT_EQ(link.controller().flash_pages(), flash_pages_holding(kTwoPages));
        EXPECT_EQ(link.controller().pages_programmed(), 2);
    }
}

TEST(SimLoader, AFailingPageKeepsItsContentAndAnswersAnotherNumber) {
    for (Wiring wiring : kBothWirings) {
        SCOPED_TRACE(name_of(wiring));
        LoaderLink link(wiring);
        ASSERT_EQ(link.send_page(1, bytes_of_page(kTwoPages, 1)), 0);
        link.controller().faults().failing_page = 1;
        EXPECT_EQ(link.send_page(1, {{64, 0x00}}), 1);
        EXPECT_EQ(link.program.state.received_value, 0xFE) << "page 1 with its bits inverted";
        EXPECT_EQ(link.send_page(3, bytes_of_page(kTwoPages, 3)), 0) << "other pages program";
        EXPECT_EQ(link.controller().flash_pages(), flash_pages_holding(kTwoPages));
    }
}

TEST(SimLoader, PortVanishesAfterTheGivenNumberOfPages) {
    for (Wiring wiring : kBothWirings) {
        SCOPED_TRACE(name_of(wiring));
        LoaderLink link(wiring, {.port_vanishes_after_pages = 1});
        // The page is programmed; whether its answer still arrives depends on the link (the
        // UART reply comes within the same read, the SPI answer one transfer later).
        static_cast<void>(link.send_page(1, bytes_of_page(kTwoPages, 1)));
        EXPECT_EQ(link.send_page(3, bytes_of_page(kTwoPages, 3)), 1);
        EXPECT_FALSE(link.program.sim.options().port_present);
        EXPECT_EQ(link.controller().flash_pages(),
                  flash_pages_holding(bytes_of_page(kTwoPages, 1)));
        EXPECT_FALSE(link.program.sim.serial().open("COM1")) << "the device is gone";
    }
}

}  // namespace
}  // namespace vl::sim::test
