// The simulated chip's serial programming engine on its own, driven line by line: when it
// listens, what it shifts out in which byte, and at which clock edge its answer bits change.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "isp/programming_session.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/spi_transfer.h"
#include "line/timing.h"
#include "tests/isp/isp_fixture.h"

namespace vl::test {
namespace {

// One instruction of two words; returns the two words received.
std::pair<uint16_t, uint16_t> instruction(ProgramState& state, uint16_t first, uint16_t second) {
    // The words go out in two separate statements, so the first is on the line before the second.
    // The chip's fourth byte, where read answers arrive, is the low byte of b.
    const uint16_t a = spi_transfer_word(state, first);
    const uint16_t b = spi_transfer_word(state, second);
    return {a, b};
}

TEST(ProgrammingChip, ListensOnceResetFellWithTheClockLowAnd20msPassed) {
    struct Case {
        const char* name;
        bool clock_high_at_reset;
        uint32_t wait_ms_after_reset;
        uint8_t echo;
    };
    // The last row waits 100 ms, far beyond the 20 ms that suffice in the first, so only the clock
    // level at the fall of reset can explain its silence.
    const Case cases[] = {
        {"clock low, 20 ms", false, 20, 0x53},
        {"clock low, 10 ms: the instruction comes too early", false, 10, 0x00},
        {"clock high when reset fell: no programming mode", true, 100, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IspProgram program;
        ProgramState& state = program.state;
        ASSERT_EQ(open_adapter_port(state), 0);
        set_data_out(state, 0);
        set_clock(state, c.clock_high_at_reset ? 1 : 0);
        set_reset(state, 1);
        wait_ms(state, 1);
        set_reset(state, 0);
        // The clock goes low in every case, after reset has fallen, so the cases differ only in
        // the level at the fall and in the wait.
        set_clock(state, 0);
        wait_ms(state, c.wait_ms_after_reset);
        // The echo is the second byte of the enable instruction AC 53, or 0 if the chip was not
        // listening.
        EXPECT_EQ(programming_enable(state), c.echo);
    }
}

TEST(ProgrammingChip, EchoesEachByteInTheNextAndAnswersReadsInTheFourth) {
    sim::ProgrammingChip chip;
    chip.fuse_low = 0xA1;
    chip.fuse_high = 0xB2;
    chip.lock_bits = 0xFC;
    IspProgram program(with_chip(chip));
    ASSERT_EQ(open_programming_session(program.state), 0);
    // Drops what opening the session logged, so the log compared at the end holds just the five
    // instructions below.
    program.clear_logs();
    ProgramState& state = program.state;
    using Words = std::pair<uint16_t, uint16_t>;
    // Sent are the bytes 58 08 00 00 and received 00 58 08 B2: each byte comes back one place
    // later, until the fourth carries the high fuse. The fuse and lock values all differ, so a
    // mixed-up read would show.
    EXPECT_EQ(instruction(state, 0x5808, 0x0000), (Words{0x0058, 0x08B2}));
    EXPECT_EQ(instruction(state, 0x5000, 0x0000), (Words{0x0050, 0x00A1}));
    EXPECT_EQ(instruction(state, 0x5800, 0x0000), (Words{0x0058, 0x00FC}));
    EXPECT_EQ(instruction(state, 0xAC53, 0x0000), (Words{0x00AC, 0x5300}));
    EXPECT_EQ(instruction(state, 0x2000, 0x0012), (Words{0x0020, 0x0000}));
    EXPECT_EQ(program.chip_log(),
              "fuse high -> B2\nfuse low -> A1\nlock bits -> FC\nenable -> 53\n"
              "unknown 20 00 00 12\n");
}

TEST(ProgrammingChip, AnswerBitsChangeOnlyAtFallingClockEdges) {
    sim::ProgrammingChip chip;
    chip.signature = {0x5A, 0x93, 0xA5};  // alternating bits: many changes of data out
    IspProgram program(with_chip(chip));
    ASSERT_EQ(open_programming_session(program.state), 0);
    int cts_changes = 0;
    // Holds the latest change the program made on RTS, DTR or break, so that each CTS change can
    // be traced to what came directly before it.
    const sim::LineEvent* last_output = nullptr;
    for (const sim::LineEvent& event : program.sim.trace()) {
        if (event.source == sim::LineSource::Cts) {
            ASSERT_NE(last_output, nullptr);
            // The change has to follow RTS going to 0 and carry the same time stamp. A change
            // after DTR, break or a rising RTS fails.
            EXPECT_EQ(last_output->source, sim::LineSource::Rts);
            EXPECT_EQ(last_output->value, 0U);
            EXPECT_EQ(last_output->time_ns, event.time_ns);
            ++cts_changes;
        } else if (event.source == sim::LineSource::Rts || event.source == sim::LineSource::Dtr ||
                   event.source == sim::LineSource::Break) {
            last_output = &event;
        }
    }
    // Without a minimum, a trace with no CTS changes would pass the loop unchecked.
    EXPECT_GE(cts_changes, 10);
}

TEST(ProgrammingChip, IgnoresInstructionsUntilProgrammingIsEnabled) {
    IspProgram program;
    ASSERT_EQ(open_programming_session(program.state), 0);
    // A new entry into programming mode, and a read before Programming Enable.
    ProgramState& state = program.state;
    // The session had already enabled programming; the new reset pulse ends that state, so the
    // read below meets a chip that has not been enabled again.
    ASSERT_EQ(isp_reset_pulse_short(state), 0);
    program.clear_logs();
    // Not even the echo comes back: an enabled chip would return 30 in the second byte.
    EXPECT_EQ(instruction(state, 0x3000, 0x0100), (std::pair<uint16_t, uint16_t>{0, 0}));
    EXPECT_EQ(program.chip_log(), "ignored 30 00 01 00\n");
}

}  // namespace
}  // namespace vl::test
