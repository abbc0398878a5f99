// The Read command against the simulated controller on both links: which cells it reads in
// which order, what the form shows for the controller's values, and its refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controller/controller_identity.h"
#include "params/read_parameters.h"
#include "params_rig.h"
#include "tests/support/cell_progress.h"

namespace vl::test {
namespace {

using sim::ControllerConfig;

// What one control should show after the Read.
struct Expect {
    // Picks which query expect_shown makes on the form. Text compares `text`; Checked, Enabled and
    // Selection compare `value`; Greyed needs only the id.
    enum What { Text, Checked, Enabled, Selection, Greyed };
    What what;
    int id;
    std::string text;
    // A flag as 0 or 1 for Checked and Enabled, or a list index for Selection, where -1 means that
    // no entry is selected. Text leaves it at 0.
    int value = 0;
};
Expect text(int id, std::string shown) {
    return {Expect::Text, id, std::move(shown)};
}
Expect checked(int id, bool on) {
    return {Expect::Checked, id, {}, on};
}
Expect enabled(int id, bool on) {
    return {Expect::Enabled, id, {}, on};
}
Expect selected(int id, int entry) {
    return {Expect::Selection, id, {}, entry};
}
// The id here is a menu command, not a control. expect_shown only asks whether the command is
// greyed, so the 1 is not compared.
Expect greyed(int command) {
    return {Expect::Greyed, command, {}, 1};
}

// Uses EXPECT, not ASSERT, so one wrong control does not hide the others of the same case. The id
// in each message tells which control failed, and the caller's SCOPED_TRACE tells which case.
void expect_shown(const headless::HeadlessForm& form, const Expect& e) {
    switch (e.what) {
        case Expect::Text:
            EXPECT_EQ(form.item_text(e.id), e.text) << "text of " << e.id;
            break;
        case Expect::Checked:
            EXPECT_EQ(form.is_checked(e.id), e.value != 0) << "check of " << e.id;
            break;
        case Expect::Enabled:
            EXPECT_EQ(form.is_enabled(e.id), e.value != 0) << "enabled " << e.id;
            break;
        case Expect::Selection:
            EXPECT_EQ(form.list_selection(e.id), e.value) << "selection of " << e.id;
            break;
        case Expect::Greyed:
            EXPECT_TRUE(form.is_menu_greyed(e.id)) << "menu " << e.id;
            break;
    }
}

// One controller setup and the controls it decides. A case lists only what it is about; controls
// left out are not checked.
struct ReadCase {
    const char* name;
    ControllerConfig controller;
    std::vector<Expect> shown;
};

using ReadParameters = BothLinks;

// Each case clicks Read on a controller with known cells and compares the form. It runs once per
// wiring, so both links must give the same display.
TEST_P(ReadParameters, FillsTheFormFromTheControllersCells) {
    namespace p = sim::presets;
    using namespace ids;
    // The pairs given to with_cells are cell address and value, laid over a preset. Cell 30 is the
    // clock and changes what cell 16 means: code 9 checks the 78 radio at 8 MHz but the 156 radio
    // at 16 MHz. Cells 27 and 28 form the governor word, high byte first: 0xF000 shows as off,
    // while 0xEFFF is still on and shows 5. The shown frequency falls as the word rises, so the
    // default 0x0182 shows 801.
    const ReadCase cases[] = {
        {"default set",
         p::full_featured(),
         {text(kVersionField, "V 10.11-1F"),
          text(kFullSpeedField, "1.90"),
          text(kNeutralField, "1.50"),
          text(kStopField, "1.10"),
          selected(kTimingList, 2),
          checked(kSwitching78Radio, true),
          checked(kSwitching156Radio, false),
          enabled(kSwitching156Radio, true),
          enabled(kFreewheelCheck, true),
          checked(kFreewheelCheck, true),
          enabled(kForwardReverseCheck, true),
          checked(kForwardReverseCheck, false),
          checked(kRpmLimitCheck, false),
          selected(kBrakeList, 0),
          enabled(kBlockedMotorCheck, true),
          checked(kBlockedMotorCheck, true),
          enabled(kRpmControlCheck, true),
          checked(kRpmControlCheck, true),
          text(kMaxFrequencyField, " 801"),
          enabled(kMaxFrequencyField, false),
          checked(kUndervoltageIgnore, false),
          checked(kUndervoltageReduce, true),
          checked(kUndervoltageSwitchOff, false),
          checked(kCells08V, false),
          checked(kCells2Lipo, false),
          checked(kCells3Lipo, true),
          checked(kOvertempCheck, false),
          text(kControlSpeedField, " 20"),
          text(kStartupPowerField, " 25"),
          checked(kToleranceSmall, false),
          checked(kToleranceMedium, true),
          checked(kToleranceHigh, false),
          text(kLogTransmitterField, " 2"),
          text(kLogOvertempField, " 0"),
          text(kLogUndervoltageField, " 1"),
          enabled(kLogBlockedMotorField, true),
          text(kLogBlockedMotorField, " 0"),
          enabled(kWriteButton, true),
          enabled(kStatusField, false),
          text(kStatusField, "OK")}},
        {"8 MHz with code 10 selects no frequency",
         with_cells(p::full_featured(), {{30, 8}, {16, 10}}),
         {checked(kSwitching78Radio, false), checked(kSwitching156Radio, false)}},
        {"8 MHz with code 9",
         p::clock_8mhz(),
         {checked(kSwitching78Radio, true), checked(kSwitching156Radio, false),
          enabled(kSwitching156Radio, false)}},
        {"16 MHz with code 9",
         p::clock_16mhz(),
         {checked(kSwitching78Radio, false), checked(kSwitching156Radio, true)}},
        {"no optional features",
         with_cells(p::full_featured(), {{31, 0x00}}),
         {enabled(kSwitching156Radio, false), enabled(kFreewheelCheck, false),
          enabled(kForwardReverseCheck, false), enabled(kBlockedMotorCheck, false),
          enabled(kLogBlockedMotorField, false), enabled(kRpmControlCheck, false),
          text(kLogBlockedMotorField, "keep"), text(kVersionField, "V 10.11-00")}},
        {"governor off",
         with_cells(p::full_featured(), {{27, 0xF0}, {28, 0x00}}),
         {checked(kRpmControlCheck, false), text(kMaxFrequencyField, "    "),
          enabled(kMaxFrequencyField, false)}},
        {"governor on just below off, 16 MHz",
         with_cells(p::full_featured(), {{27, 0xEF}, {28, 0xFF}}),
         {checked(kRpmControlCheck, true), text(kMaxFrequencyField, "   5")}},
        {"governor frequency not marked as shown",
         with_cells(p::full_featured(), {{11, 0}}),
         {checked(kRpmControlCheck, true), text(kMaxFrequencyField, "keep")}},
        {"odd codes",
         p::odd_cells(7),
         {selected(kTimingList, 1), selected(kBrakeList, -1), checked(kCells08V, true),
          checked(kCells2Lipo, false), checked(kCells3Lipo, false)}},
        {"brake code 0 shows off", p::odd_cells(0), {selected(kBrakeList, 0)}},
        {"other choices",
         with_cells(p::full_featured(),
                    {{22, 3}, {20, 3}, {26, 1}, {21, 255}, {10, 0x0C}, {18, 64}, {17, 1}}),
         {checked(kUndervoltageSwitchOff, true), checked(kUndervoltageReduce, false),
          checked(kUndervoltageIgnore, false), checked(kOvertempCheck, true),
          checked(kToleranceSmall, true), checked(kToleranceMedium, false),
          checked(kCells08V, true), checked(kCells3Lipo, false),
          checked(kForwardReverseCheck, true), checked(kRpmLimitCheck, true),
          checked(kFreewheelCheck, false), checked(kBlockedMotorCheck, false),
          selected(kTimingList, 5), selected(kBrakeList, 1)}},
        {"remaining choices",
         with_cells(p::full_featured(), {{22, 1}, {26, 3}, {21, 2}, {20, 7}}),
         {checked(kUndervoltageIgnore, true), checked(kUndervoltageReduce, false),
          checked(kToleranceHigh, true), checked(kCells2Lipo, true), checked(kCells08V, false),
          checked(kOvertempCheck, false)}},
        {"family 0x3000",
         p::family_3000(),
         {enabled(kOvertempCheck, false), enabled(kUndervoltageReduce, false),
          enabled(kUndervoltageSwitchOff, false), enabled(kBrakeList, false),
          enabled(kLogOvertempField, false), enabled(kLogUndervoltageField, false),
          text(kLogOvertempField, " "), text(kLogUndervoltageField, " "),
          text(kLogBlockedMotorField, " "), greyed(kMenuUpdate), greyed(kMenuLockFunctions),
          greyed(kMenuServicePage), greyed(kMenuHelpFile), enabled(kWriteButton, true)}},
        {"family 0x3000 with the blocked-motor counter",
         with_cells(p::family_3000(), {{31, 0x03}, {34, 9}}),
         {text(kLogBlockedMotorField, " "), enabled(kLogBlockedMotorField, true),
          enabled(kBlockedMotorCheck, true)}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, because disabled controls and greyed menu commands outlast a
        // Read. In a shared form the family 0x3000 cases would affect any case run after them.
        ParamsRig rig(c.controller, GetParam());
        // Marks that only some controller values replace.
        rig.form.set_item_text(kMaxFrequencyField, "keep");
        // "keep" must survive when cell 31 is 0x00, since the counter is then not shown. On a
        // family 0x3000 controller the field is blanked instead, so the mark tells the two
        // outcomes apart.
        rig.form.set_item_text(kLogBlockedMotorField, "keep");
        // Checked beforehand, so a case that expects it unchecked, such as the default set, passes
        // only if Read clears it.
        rig.form.set_checked(kCells08V, true);
        rig.form.click(kReadButton);
        EXPECT_TRUE(rig.message_texts().empty());
        // One beep marks a completed Read; the refusal and lost-link tests expect none.
        EXPECT_EQ(rig.desktop.beep_count(), 1);
        for (const Expect& e : c.shown) {
            expect_shown(rig.form, e);
        }
    }
}

// Pins the exact sequence of read commands, then checks that the outcome, the progress reports,
// the link and the identity all agree with that sequence.
TEST_P(ReadParameters, ReadsEachCellOnceInItsOrderAndKeepsTheIdentity) {
    ParamsRig rig(sim::presets::full_featured(), GetParam());
    CellProgressTold progress;
    // Attached before the click, so that the reports of the whole Read are collected.
    rig.state.observers.cells = &progress;
    rig.form.click(ids::kReadButton);
    // The first eight reads are the marker in cell 12 twice, cell 15, the identity's 32, 33, 31
    // and 35, and the clock in cell 30. The other 23 are the parameters and counters. The refusal
    // and lost-link tests count positions in this sequence, so a change of order here also moves
    // their expected addresses and counts.
    const std::vector<uint8_t> order{12, 12, 15, 32, 33, 31, 35, 30, 9,  8,  7,  6,  5,  4,  10, 18,
                                     16, 17, 27, 28, 11, 22, 21, 20, 14, 19, 26, 23, 24, 25, 34};
    EXPECT_EQ(rig.addresses_read(), order);
    // The outcome holds every cell as read, in the same order.
    std::vector<uint8_t> outcome_order;
    for (const CellRead& cell : rig.state.outcome.cells_read) {
        outcome_order.push_back(cell.address);
        // Comparing with the controller's cells after the Read is valid because the Read writes
        // nothing, which is checked below. The address goes through int because a uint8_t would be
        // printed as a character.
        EXPECT_EQ(cell.value, rig.controller().cell(cell.address)) << int(cell.address);
    }
    EXPECT_EQ(outcome_order, order);
    // Progress: the cells after the identity (23 read here, the 24 a Read reads at most), each
    // report further than the last, the last one complete.
    ASSERT_FALSE(progress.told.empty());
    // The search finds the first neighbouring pair that does not rise, such as 5 followed by 5.
    // Reaching the end therefore means that the reports rise strictly; larger jumps are allowed.
    EXPECT_EQ(std::adjacent_find(progress.told.begin(), progress.told.end(),
                                 [](auto a, auto b) { return a.first >= b.first; }),
              progress.told.end());
    EXPECT_EQ(progress.told.back(), (std::pair{24, 24}));
    const bool spi = GetParam() == sim::Wiring::SpiAdapter;
    // The link is checked from both sides: the mode the program noted, and the link on which the
    // controller decoded the last command.
    EXPECT_EQ(rig.state.link_mode, spi ? LinkMode::SpiLink : LinkMode::UartLink);
    EXPECT_EQ(rig.controller().command_log().back().link,
              spi ? sim::CommandLink::Spi : sim::CommandLink::Uart);
    EXPECT_TRUE(rig.cells_written().empty());
    // Cell 32 gives the high byte and cell 33 the low byte: 0x10 and 0x11 make 0x1011. The version
    // text shows the same hex digits, followed by the type bits from cell 31 as "1F".
    EXPECT_EQ(rig.state.identity.version_word, 0x1011);
    EXPECT_EQ(rig.state.identity.type_bits, 0x1F);
    EXPECT_EQ(rig.state.identity.clock_mhz, 16);
    EXPECT_EQ(rig.state.identity.version_text, "V 10.11-1F");
    EXPECT_EQ(rig.state.governor.high_byte, 0x01);
    EXPECT_EQ(rig.state.governor.low_byte, 0x82);
    // The two governor bytes joined, high byte first: 0x01 and 0x82 give 0x0182.
    EXPECT_EQ(rig.state.governor.check_value, 0x0182);
}

TEST_P(ReadParameters, ReducedFeatureControllerSkipsTheBlockedMotorCounter) {
    ParamsRig rig(sim::presets::family_3000(), GetParam());
    rig.form.click(ids::kReadButton);
    const std::vector<uint8_t> reads = rig.addresses_read();
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 34), 0);
    // In the full order cell 34 comes straight after 25, so a Read that leaves it out ends at 25.
    EXPECT_EQ(reads.back(), 25);
}

// A controller that Read must turn down, with the traces the refusal leaves. The last address read
// shows at which step Read gave up.
struct Refusal {
    const char* name;
    ControllerConfig controller;
    std::string_view message;
    // kVersionNotRead when the marker stops the Read before any version cell; 0xFFFF when the
    // refusal comes after the version was read.
    int version_word_after;
    uint8_t last_address_read;
    std::string version_field;
};

TEST_P(ReadParameters, RefusalsShowTheirMessageAndLeaveTheFormAsItWas) {
    namespace p = sim::presets;
    // The checks come in the order of the cells: marker after 12, version and family after 33,
    // needed setup after 35. Only the last refusal comes late enough for the version text to be on
    // the form already.
    const Refusal cases[] = {
        {"marker", p::not_set_up(), kNotSetUp, kVersionNotRead, 12, ""},
        {"version FFFF", p::version_ffff(), kNotSetUp, 0xFFFF, 33, ""},
        {"other family", p::other_family(), kIncompatibleSetup, 0xFFFF, 33, ""},
        {"newer setup needed", p::needs_newer_setup(), kOutdatedSetup, 0xFFFF, 35, "V 10.11-1F"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ParamsRig rig(c.controller, GetParam());
        rig.form.click(ids::kReadButton);
        // ASSERT rather than EXPECT, because the next line takes the first box and there must be
        // one.
        ASSERT_EQ(rig.desktop.messages().size(), 1u);
        const auto& box = rig.desktop.messages()[0];
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.owner, &rig.form);
        EXPECT_EQ(rig.state.last_error_text, c.message);
        // In the newer-setup case the form shows "V 10.11-1F" while the stored word is 0xFFFF, so
        // a refused controller does not count as read even though its version is displayed.
        EXPECT_EQ(rig.state.identity.version_word, c.version_word_after);
        EXPECT_EQ(rig.addresses_read().back(), c.last_address_read);
        EXPECT_EQ(rig.form.item_text(ids::kVersionField), c.version_field);
        EXPECT_EQ(rig.form.item_text(ids::kFullSpeedField), "");
        EXPECT_FALSE(rig.form.is_enabled(ids::kWriteButton));
        EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
        // The field may be empty or hold blanks; npos means that no other character was found.
        EXPECT_EQ(rig.form.item_text(ids::kStatusField).find_first_not_of(' '), std::string::npos);
        EXPECT_EQ(rig.desktop.beep_count(), 0);
    }
}

TEST_P(ReadParameters, MarkerRefusalAfterAReadKeepsFormIdentityAndWriteButton) {
    ParamsRig rig(sim::presets::full_featured(), GetParam());
    rig.read_ok();
    // Spoils the marker of a controller that was just read. Since the marker is checked before any
    // identity cell, the earlier identity, form values and Write button must all survive.
    rig.controller().set_cell(12, 0);
    rig.form.click(ids::kReadButton);
    EXPECT_EQ(rig.message_texts(), std::vector<std::string>{std::string(kNotSetUp)});
    EXPECT_EQ(rig.state.identity.version_word, 0x1011);
    EXPECT_EQ(rig.form.item_text(ids::kFullSpeedField), "1.90");
    EXPECT_TRUE(rig.form.is_enabled(ids::kWriteButton));
}

TEST_P(ReadParameters, AfterAReducedFeatureControllerOnlyTheCommonControlsComeBack) {
    // Read enables the common controls again, but what a family 0x3000 controller took away
    // beyond them stays disabled, and its menu commands stay greyed for the whole run.
    ParamsRig rig(sim::presets::family_3000(), GetParam());
    rig.read_ok();
    // Turns the same simulated controller into a full-featured one while the form lives on. Cell
    // 33 keeps its 0x05, so the version becomes 10.05.
    rig.controller().set_cell(32, 0x10);
    rig.controller().set_cell(31, 0x1F);
    rig.read_ok();
    EXPECT_EQ(rig.form.item_text(ids::kVersionField), "V 10.05-1F");
    for (int id : {ids::kLogOvertempField, ids::kLogUndervoltageField, ids::kLogBlockedMotorField,
                   ids::kToleranceSmall, ids::kControlSpeedField}) {
        EXPECT_TRUE(rig.form.is_enabled(id)) << id;
    }
    // The first Read had blanked this field to a single space; now the counter is shown again.
    EXPECT_EQ(rig.form.item_text(ids::kLogOvertempField), " 0");
    for (int id : {ids::kOvertempCheck, ids::kUndervoltageReduce, ids::kUndervoltageSwitchOff,
                   ids::kBrakeList}) {
        EXPECT_FALSE(rig.form.is_enabled(id)) << id;
    }
    for (int command :
         {ids::kMenuUpdate, ids::kMenuLockFunctions, ids::kMenuServicePage, ids::kMenuHelpFile}) {
        EXPECT_TRUE(rig.form.is_menu_greyed(command)) << command;
    }
}

TEST_P(ReadParameters, WithoutAChosenPortOnlyThePortBoxAppears) {
    ParamsRig rig(sim::presets::full_featured(), GetParam());
    // The rig's constructor chose a port, so the choice is taken back here.
    rig.state.port.serial_chosen = false;
    // Emptied so that the trace checked below covers the click alone: without a chosen port, Read
    // must not touch the serial port at all.
    rig.sim.clear_trace();
    rig.form.click(ids::kReadButton);
    ASSERT_EQ(rig.desktop.messages().size(), 1u);
    EXPECT_EQ(rig.desktop.messages()[0].text, "  PORT ?");
    EXPECT_EQ(rig.desktop.messages()[0].caption, "ERROR!");
    // This box has no owner window, unlike the refusals and the missing-adapter box, which belong
    // to the main form.
    EXPECT_EQ(rig.desktop.messages()[0].owner, nullptr);
    EXPECT_TRUE(rig.sim.trace().empty());
    EXPECT_TRUE(rig.controller().command_log().empty());
}

TEST_P(ReadParameters, MissingAdapterIsReportedInTheMainWindow) {
    ParamsRig rig(sim::presets::full_featured(), GetParam());
    // Only the adapter is missing; the port itself stays present. The message therefore names the
    // port, and no command reaches the controller.
    rig.sim.options().adapter_present = false;
    rig.form.click(ids::kReadButton);
    ASSERT_EQ(rig.desktop.messages().size(), 1u);
    EXPECT_EQ(rig.desktop.messages()[0].text, "No Adaptor found at COM1\n");
    EXPECT_EQ(rig.desktop.messages()[0].caption, "Error");
    EXPECT_EQ(rig.desktop.messages()[0].owner, &rig.form);
    EXPECT_EQ(rig.form.item_text(ids::kStatusField), " ");
    EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
    EXPECT_TRUE(rig.controller().command_log().empty());
}

// Gives each test two runs, with names ending in /Spi and /Uart.
INSTANTIATE_TEST_SUITE_P(Links, ReadParameters,
                         ::testing::Values(sim::Wiring::SpiAdapter, sim::Wiring::UartLink),
                         wiring_name);

}  // namespace
}  // namespace vl::test

namespace vl::test {
namespace {

// Over UART a controller that stops answering is told apart from one that answers blanks: the
// Read stops at the first missing reply, says "Keine Verbindung!" as the session does, forgets
// the link, and its values do not count as read (Write would ask for a new Read). The form keeps
// what it showed before the step that lost the reply.
TEST(ReadParametersOverUart, AControllerThatStopsAnsweringEndsTheReadWithNoConnection) {
    struct Case {
        const char* name;
        std::size_t replies;  // replies the controller still sends, the handshake's included
        // The replies less the three of the handshake. With 7 replies, cells 12, 12, 15 and 32 are
        // answered and the read of 33 gets nothing. With 11, the clock cell is the last answered
        // and the first pulse is lost.
        std::size_t cells_answered;
    };
    // The handshake takes three replies; then one reply a cell: the marker twice, cell 15, the
    // identity's four, the clock byte, then the pulses.
    const Case cases[] = {
        {"silent at the marker", 4, 1},
        {"silent in the identity", 7, 4},
        {"silent in the pulses", 11, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerConfig controller = sim::presets::full_featured();
        // Set before the rig is built, because the rig takes the configuration over in its
        // constructor.
        controller.faults.uart_silent_after_replies = c.replies;
        ParamsRig rig(controller, sim::Wiring::UartLink);
        rig.form.set_item_text(ids::kStopField, "typed");
        rig.form.click(ids::kReadButton);
        // The log holds only the answered reads, so an exact match also shows that Read did not go
        // on to further cells.
        EXPECT_EQ(rig.addresses_read().size(), c.cells_answered) << "nothing read after the loss";
        ASSERT_EQ(rig.desktop.messages().size(), 1u);
        EXPECT_EQ(rig.desktop.messages()[0].text, "Keine Verbindung!");
        EXPECT_EQ(rig.desktop.messages()[0].caption, "ERROR!");
        EXPECT_EQ(rig.desktop.messages()[0].owner, nullptr);
        EXPECT_EQ(rig.state.link_mode, LinkMode::NoLink);
        EXPECT_EQ(rig.form.item_text(ids::kStatusField), " ");
        EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
        EXPECT_FALSE(rig.form.is_enabled(ids::kWriteButton));
        EXPECT_EQ(rig.form.item_text(ids::kStopField), "typed");
        EXPECT_EQ(rig.desktop.beep_count(), 0);
        // Holds even for the loss in the pulses, where all identity cells had been answered: a
        // Read broken off later must still not leave a usable identity.
        EXPECT_FALSE(values_read(rig.state.identity.version_word));
    }
}

}  // namespace
}  // namespace vl::test

#include "app/kept_sets.h"
#include "tests/params/pulled_adapter.h"
#include "tests/posix/pty_port.h"

namespace vl::test {
namespace {

// Over SPI a vanished adapter cannot send a missing reply, so its loss is seen on the lines: the
// modem-status calls fail once it is pulled out, and DSR stops following DTR once its loop is
// gone. Either way the Read ends as over UART with "Keine Verbindung!" and keeps no set, where it
// used to fill the form with zeros and keep them as the controller's values.
TEST(ReadParametersOverSpi, AnAdapterLostInTheReadEndsItWithNoConnection) {
    const struct {
        const char* name;
        // Counted along the full read order: 1 is the first marker read, 5 ends with cell 33, 10
        // has the pulse cells 9 and 8 behind it, and 25 ends with cell 14, leaving six cells
        // unread.
        std::size_t reads;  // cells the controller decoded before the loss
        AdapterLoss loss;
    } cases[] = {
        {"pulled out at the marker", 1, AdapterLoss::PulledOut},
        {"pulled out in the identity", 5, AdapterLoss::PulledOut},
        {"pulled out in the pulses", 10, AdapterLoss::PulledOut},
        {"pulled out at the counters", 25, AdapterLoss::PulledOut},
        {"DSR loop gone at the marker", 1, AdapterLoss::DsrLoopGone},
        {"DSR loop gone in the pulses", 10, AdapterLoss::DsrLoopGone},
        {"DSR loop gone at the counters", 25, AdapterLoss::DsrLoopGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate directory for each case, so a set kept in one cannot be mistaken for a set
        // from another.
        TempDirectory directory;
        sim::Simulator sim(with_controller(sim::presets::full_featured()));
        // Sits between the program and the simulated port and takes the adapter away at the first
        // modem-status call after the given number of reads. ParamsRig connects its state directly
        // to the simulator's port, so the parts are put together by hand here. Each object refers
        // to earlier ones, so the order of declaration matters for construction and destruction.
        AdapterLostAfterReads port(sim, c.reads, c.loss);
        headless::ScriptedDesktop desktop;
        ProgramState state{port, sim.clock(), desktop};
        MainWindowHandler handler{state, PortAtStart::GivenByFrontEnd};
        StatusRecordingForm form{ids::kMainDialog, &handler};
        test::choose_port(state);
        state.main_window = &form;
        // Must be set before the click, so that any set the Read kept would land where the check
        // below looks.
        state.sets_directory = directory.path() + "/sets";
        form.init();
        form.set_item_text(ids::kStopField, "typed");

        form.click(ids::kReadButton);
        ASSERT_EQ(desktop.messages().size(), 1u);
        EXPECT_EQ(desktop.messages()[0].text, "Keine Verbindung!");
        EXPECT_EQ(desktop.messages()[0].caption, "ERROR!");
        EXPECT_EQ(state.link_mode, LinkMode::NoLink);
        EXPECT_FALSE(values_read(state.identity.version_word));
        EXPECT_FALSE(form.is_enabled(ids::kWriteButton));
        EXPECT_EQ(desktop.beep_count(), 0);
        EXPECT_TRUE(list_kept_sets(state.sets_directory).empty()) << "no set of zeros is kept";
        // From 10 reads on, some pulse cells have already been decoded, so the typed text is only
        // required to survive the earlier losses.
        if (c.reads < 10) {
            EXPECT_EQ(form.item_text(ids::kStopField), "typed") << "lost before the pulses";
        }
    }
}

}  // namespace
}  // namespace vl::test
