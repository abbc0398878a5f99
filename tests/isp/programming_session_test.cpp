// The programming-mode session against the simulated chip in virtual time. What the program
// sent is read back from the simulator's line trace (reset pulses and clocked instruction
// words), what the chip understood from its own log.

#include <gtest/gtest.h>

#include <string>

#include "isp/programming_session.h"
#include "sim/programming_chip.h"
#include "tests/isp/isp_fixture.h"

namespace vl::test {
namespace {

constexpr const char* kInfo93 =
    "Vendor Code: 1E\nPart Family: 93\nPart Number: 07\nEcho 53 received";
constexpr const char* kInfoLocked =
    "Vendor Code: 00\nPart Family: 01\nPart Number: 02\nEcho 53 received";

sim::ProgrammingChip chip_with_family(uint8_t family) {
    sim::ProgrammingChip chip;
    chip.signature = {0x1E, family, 0x07};
    return chip;
}

TEST(ProgrammingSession, ChipEchoingAtOnceIsReadWithOnePulseAndOneEnable) {
    IspProgram program;
    ASSERT_EQ(open_programming_session(program.state), 0);
    EXPECT_EQ(program.lines(), "reset pulse 1 ms\n" + kEnableLine + kSignatureLines);
    EXPECT_EQ(program.chip_log(),
              "enable -> 53\nsignature 00 -> 1E\nsignature 01 -> 93\nsignature 02 -> 07\n");
    const ProgrammingSession& session = program.state.programming;
    EXPECT_EQ(session.processor_info_text, kInfo93);
    EXPECT_EQ(session.enable_echo_word >> 8, 0x53);
    EXPECT_TRUE(session.device_answered);
    EXPECT_EQ(program.boxes(), "");
    // The status line shows the session's text up to its line feed, padded with blanks.
    EXPECT_EQ(program.window.item_text(ids::kStatusField), "connecting...." + std::string(80, ' '));
    // The chip is left held in reset, in programming mode.
    EXPECT_TRUE(program.sim.controller().programming().in_programming_mode());
}

TEST(ProgrammingSession, ChipThatNeverEchoesGetsEveryAttemptThenNoConnection) {
    sim::ProgrammingChip chip;
    chip.answers = false;
    IspProgram program(with_chip(chip));
    ASSERT_EQ(open_programming_session(program.state), 1);
    const std::string after_second_pulse = kEnableLine + repeated(kResyncAttempt, 35);
    EXPECT_EQ(program.lines(), "reset pulse 1 ms\n" + kEnableLine + "reset pulse 1 ms\n" +
                                   after_second_pulse + "reset pulse 200 ms\nreset pulse 1 ms\n" +
                                   after_second_pulse);
    EXPECT_EQ(program.state.last_error_text, "No Connection!\n\n");
    EXPECT_FALSE(program.state.programming.device_answered);
    EXPECT_EQ(program.boxes(), "");
}

TEST(ProgrammingSession, AfterAFoundChipTheLongPulseComesWithoutResynchronisation) {
    IspProgram program;
    ASSERT_EQ(open_programming_session(program.state), 0);
    program.chip().answers = false;
    program.clear_logs();
    ASSERT_EQ(open_programming_session(program.state), 1);
    EXPECT_EQ(program.lines(), "reset pulse 1 ms\n" + kEnableLine + "reset pulse 1 ms\n" +
                                   kEnableLine + "reset pulse 200 ms\nreset pulse 1 ms\n" +
                                   kEnableLine + repeated(kResyncAttempt, 35));
    // The text was emptied at the session's start; nothing was read since.
    EXPECT_EQ(program.state.last_error_text, "No Connection!\n\n");
    // Nothing answered this time, so the next session resynchronises before the long pulse.
    EXPECT_FALSE(program.state.programming.device_answered);
    program.clear_logs();
    ASSERT_EQ(open_programming_session(program.state), 1);
    EXPECT_EQ(program.lines(), "reset pulse 1 ms\n" + kEnableLine + "reset pulse 1 ms\n" +
                                   kEnableLine + repeated(kResyncAttempt, 35) +
                                   "reset pulse 200 ms\nreset pulse 1 ms\n" + kEnableLine +
                                   repeated(kResyncAttempt, 35));
}

TEST(ProgrammingSession, ChipOutOfStepIsBroughtInStepByClockPulses) {
    sim::ProgrammingChip chip;
    chip.out_of_step_bits = 5;  // 27 bits short of the next instruction
    IspProgram program(with_chip(chip));
    ASSERT_EQ(open_programming_session(program.state), 0);
    EXPECT_EQ(program.lines(), "reset pulse 1 ms\n" + kEnableLine + "reset pulse 1 ms\n" +
                                   kEnableLine + repeated(kResyncAttempt, 27) + kEnableLine +
                                   kSignatureLines);
    EXPECT_EQ(program.state.programming.processor_info_text, kInfo93);
    EXPECT_TRUE(program.state.programming.device_answered);
}

// Each chip's judgement after the echo: result, last_error_text, boxes and whether the chip
// counts as found for the next session.
TEST(ProgrammingSession, PartFamilies) {
    struct Case {
        const char* name;
        sim::ProgrammingChip chip;
        int result;
        std::string error;
        std::string boxes;
        bool answered;
    };
    sim::ProgrammingChip locked;
    locked.locked_readings = sim::kLockedForever;
    sim::ProgrammingChip locked_twice;  // read at the first enable and after the second pulse
    locked_twice.locked_readings = 2;
    sim::ProgrammingChip locked_once;
    locked_once.locked_readings = 1;
    sim::ProgrammingChip locked_once_out_of_step = locked_once;
    locked_once_out_of_step.out_of_step_bits = 31;
    sim::ProgrammingChip erased;
    erased.signature = {0xFF, 0xFF, 0xFF};
    const std::string unknown_93 = std::string("Unknown Device Code!\n\n") + kInfo93;
    const Case cases[] = {
        {"0x90", chip_with_family(0x90), 0, "", "", true},
        {"0x94", chip_with_family(0x94), 0, "", "", true},
        {"0x8F", chip_with_family(0x8F), 1,
         "Unknown Device Code!\n\nVendor Code: 1E\nPart Family: 8F\nPart Number: 07\nEcho 53 "
         "received",
         "", false},
        {"0x95", chip_with_family(0x95), 1,
         "Unknown Device Code!\n\nVendor Code: 1E\nPart Family: 95\nPart Number: 07\nEcho 53 "
         "received",
         "", false},
        {"locked", locked, 2, std::string("Device locked!\n\n") + kInfoLocked, "", true},
        // The repeated reading gives 0x93, which is not judged against the accepted range.
        {"locked until the repeated reading", locked_twice, 1, unknown_93, "", false},
        {"locked at the first enable only", locked_once, 0, "", "", true},
        // Out of step again after the repeated reset, which is not resynchronised: the
        // repeated reading finds nothing.
        {"out of step, locked at the first reading", locked_once_out_of_step, 1,
         "Unknown Device Code!\n\nVendor Code: 00\nPart Family: 00\nPart Number: 00\nEcho 53 "
         "received",
         "", false},
        {"erased", erased, 0, "", "Warning:: Device Code erased!\n\n|\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IspProgram program(with_chip(c.chip));
        EXPECT_EQ(open_programming_session(program.state), c.result);
        EXPECT_EQ(program.state.last_error_text, c.error);
        EXPECT_EQ(program.boxes(), c.boxes);
        EXPECT_EQ(program.state.programming.device_answered, c.answered);
        for (const auto& message : program.desktop.messages()) {
            EXPECT_EQ(message.owner, nullptr);
        }
    }
}

TEST(ProgrammingSession, LockedChipIsResetAndReadOnceMore) {
    sim::ProgrammingChip chip;
    chip.locked_readings = sim::kLockedForever;
    IspProgram program(with_chip(chip));
    ASSERT_EQ(open_programming_session(program.state), 2);
    EXPECT_EQ(program.lines(), "reset pulse 1 ms\n" + kEnableLine + kSignatureLines +
                                   "reset pulse 1 ms\n" + kEnableLine + kSignatureLines +
                                   "reset pulse 1 ms\n" + kEnableLine + kSignatureLines);
}

TEST(ProgrammingSession, FailuresBeforeTheChip) {
    {
        SCOPED_TRACE("no adapter: no reset pulse, the detection's message");
        sim::SimOptions options;
        options.adapter_present = false;
        IspProgram program(options);
        EXPECT_EQ(open_programming_session(program.state), 1);
        EXPECT_EQ(program.state.last_error_text, "No Adaptor found at COM1\n");
        EXPECT_EQ(program.lines(), "");
    }
    {
        SCOPED_TRACE("no port chosen: the reset pulse cannot open one");
        IspProgram program;
        program.state.port.serial_chosen = false;
        program.state.port.device_name.clear();
        program.state.programming.processor_info_text = "from before";
        EXPECT_EQ(open_programming_session(program.state), 1);
        EXPECT_EQ(program.state.last_error_text, "COM-Init-Error!");
        EXPECT_EQ(program.lines(), "");
        // The text is emptied only once the chip has been reset.
        EXPECT_EQ(program.state.programming.processor_info_text, "from before");
        EXPECT_EQ(program.boxes(), "");
    }
}

TEST(ProcessorInfoText, SlotsReplaceWhatStoodFromThemOn) {
    std::string text;
    write_info_slot(text, 0, "Vendor Code: 1E\n");
    write_info_slot(text, 1, "Part Family: 93\n");
    write_info_slot(text, 2, "Part Number: 07\n");
    write_info_slot(text, 3, "Echo 53 received");
    EXPECT_EQ(text, kInfo93);
    write_info_slot(text, 3, "\n");
    EXPECT_EQ(text, "Vendor Code: 1E\nPart Family: 93\nPart Number: 07\n\n");
    write_info_slot(text, 1, "Part Family: 01\n");
    EXPECT_EQ(text, "Vendor Code: 1E\nPart Family: 01\n");
}

}  // namespace
}  // namespace vl::test
