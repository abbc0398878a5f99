// The Write command against the simulated controller on both links: the cells and bytes it
// writes in their order, every check refusing before anything is sent, the pulse limits, a
// write that fails half-way, and the cells it leaves alone when the form shows no choice.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controller/controller_identity.h"
#include "params/write_parameters.h"
#include "params_rig.h"
#include "tests/support/cell_progress.h"

namespace vl::test {
namespace {

using sim::ControllerConfig;
using Edit = std::function<void(headless::HeadlessForm&)>;

std::vector<uint8_t> addresses_of(const std::vector<CellWritten>& writes) {
    std::vector<uint8_t> addresses;
    for (const CellWritten& w : writes) {
        addresses.push_back(w.address);
    }
    return addresses;
}

// All 22 cells of a complete Write. The three pulse values come first, each with its high byte
// before its low byte: 9 and 8 for full speed, 5 and 4 for stop, 7 and 6 for neutral. Tests of
// partial writes derive their expectation from this list, so a change of order belongs here and in
// the tables of the next test.
const std::vector<uint8_t> kWriteOrder{9,  8,  5,  4,  7,  6,  18, 27, 28, 10, 17,
                                       14, 16, 22, 21, 20, 19, 26, 23, 24, 25, 34};

using WriteParameters = BothLinks;

TEST_P(WriteParameters, WritesEveryCellInItsOrderAndEndsWithOk) {
    struct Case {
        const char* name;
        Edit edit;
        std::vector<CellWritten> writes;
    };
    // The pulse cells hold counts of 2000 per unit: stop 1.10 is 2200 = 0x0898. Neutral is stored
    // lower than that product: 1.75 in the second case becomes 0x0D0B = 3339, which is 161 below
    // 3500.
    const Case cases[] = {
        {"form as read",  // 1.90 reads back as 1.9, stored one count below the 3800 read
         [](headless::HeadlessForm&) {},
         {{9, 0x0E},  {8, 0xD7},  {5, 0x08}, {4, 0x98}, {7, 0x0B}, {6, 0x17}, {18, 4}, {27, 0x01},
          {28, 0x82}, {10, 0x90}, {17, 4},   {14, 20},  {16, 10},  {22, 2},   {21, 3}, {20, 1},
          {19, 25},   {26, 2},    {23, 2},   {24, 0},   {25, 1},   {34, 0}}},
        {"every value changed",
         [](headless::HeadlessForm& f) {
             // A decimal comma is accepted like a point: 2,3 is stored as 4599 = 0x11F7.
             f.type_text(ids::kFullSpeedField, "2,3");
             f.type_text(ids::kStopField, "0.79");
             f.type_text(ids::kNeutralField, "1.75");
             f.select_entry(ids::kTimingList, 5);
             // RPM control has to be off for this case to pass, because the undervoltage
             // switch-off and the overtemperature box changed below are refused while it is on.
             // Cells 27 and 28 then get 0xFF each.
             f.click(ids::kRpmControlCheck);  // off
             for (int id : {ids::kForwardReverseCheck, ids::kRpmLimitCheck, ids::kFreewheelCheck,
                            ids::kBlockedMotorCheck}) {
                 f.click(id);
             }
             f.select_entry(ids::kBrakeList, 3);
             f.type_text(ids::kControlSpeedField, "50");
             f.click(ids::kSwitching156Radio);
             f.click(ids::kUndervoltageSwitchOff);
             f.click(ids::kCells08V);
             f.click(ids::kOvertempCheck);
             f.type_text(ids::kStartupPowerField, "1");
             f.click(ids::kToleranceSmall);
             // The reset turns the counters read as 2, 0, 1 and 0 into zeros, which reach cells
             // 23, 24, 25 and 34 only with the Write.
             f.click(ids::kLogResetButton);
         },
         {{9, 0x11},  {8, 0xF7},  {5, 0x06}, {4, 0x2C}, {7, 0x0D}, {6, 0x0B}, {18, 64},  {27, 0xFF},
          {28, 0xFF}, {10, 0x0C}, {17, 3},   {14, 50},  {16, 9},   {22, 3},   {21, 255}, {20, 3},
          {19, 1},    {26, 1},    {23, 0},   {24, 0},   {25, 0},   {34, 0}}},
        {"digits typed behind a counter's blank",  // " 2" as read, "00" typed behind it
         [](headless::HeadlessForm& f) { f.type_text(ids::kLogTransmitterField, " 200"); },
         {{9, 0x0E},  {8, 0xD7},  {5, 0x08}, {4, 0x98}, {7, 0x0B}, {6, 0x17}, {18, 4}, {27, 0x01},
          {28, 0x82}, {10, 0x90}, {17, 4},   {14, 20},  {16, 10},  {22, 2},   {21, 3}, {20, 1},
          {19, 25},   {26, 2},    {23, 200}, {24, 0},   {25, 1},   {34, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParamsRig rig(sim::presets::full_featured(), GetParam());
        // Write refuses to run until a Read has succeeded, so each case begins with one.
        rig.read_ok();
        c.edit(rig.form);
        CellProgressTold progress;
        // The state keeps just a pointer, so progress has to outlive the click.
        rig.state.observers.cells = &progress;
        rig.form.click(ids::kWriteButton);
        EXPECT_TRUE(rig.message_texts().empty());
        EXPECT_EQ(rig.cells_written(), c.writes);
        // One report is expected after each cell, with the count done and the total: (1, 22), (2,
        // 22) and so on up to (22, 22).
        std::vector<std::pair<int, int>> each_cell;
        for (int done = 1; done <= static_cast<int>(c.writes.size()); ++done) {
            each_cell.push_back({done, static_cast<int>(c.writes.size())});
        }
        EXPECT_EQ(progress.told, each_cell);
        // The list above shows what was sent; this shows that the controller also holds it.
        for (const CellWritten& w : c.writes) {
            EXPECT_EQ(rig.controller().cell(w.address), w.value) << int(w.address);
        }
        EXPECT_EQ(rig.form.item_text(ids::kStatusField), "OK");
        EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
        // One beep comes from the Read and one from the successful Write. A refused or failed
        // Write adds none.
        EXPECT_EQ(rig.desktop.beep_count(), 2);
        EXPECT_TRUE(rig.form.is_enabled(ids::kWriteButton));
    }
}

TEST_P(WriteParameters, EachCheckRefusesBeforeAnythingIsSent) {
    namespace p = sim::presets;
    struct Case {
        const char* name;
        ControllerConfig controller;
        Edit edit;
        std::string_view message;
        int focus;  // the field to correct, its text selected once the box is closed
        // True where the refusal also disables the status field. The pulse checks, a to d, leave
        // it enabled; the checks from e on disable it.
        bool status_tidied;
    };
    auto type = [](int id, std::string text) {
        return [id, text](headless::HeadlessForm& f) { f.type_text(id, text); };
    };
    auto click = [](int id) { return [id](headless::HeadlessForm& f) { f.click(id); }; };
    const ControllerConfig full = p::full_featured();
    // Each case spoils one thing in a form that would otherwise pass. NaN needs its own rows
    // because it compares false with any number, so a test for "too low or too high" alone would
    // let it through. Neutral has no range message: 1.70 is refused for being only 0.20 below full
    // speed 1.90, while minus infinity passes that comparison and is caught by the one against
    // stop. A counter goes into a single byte, where 300 would turn into 44.
    const Case cases[] = {
        {"a low", full, type(ids::kFullSpeedField, "1.79"), kFullSpeedRange, ids::kFullSpeedField,
         false},
        {"a high", full, type(ids::kFullSpeedField, "2.31"), kFullSpeedRange, ids::kFullSpeedField,
         false},
        {"a NaN", full, type(ids::kFullSpeedField, "nan"), kFullSpeedRange, ids::kFullSpeedField,
         false},
        {"a empty", full, type(ids::kFullSpeedField, ""), kFullSpeedRange, ids::kFullSpeedField,
         false},
        {"a doubled sign", full, type(ids::kFullSpeedField, "--2.0"), kFullSpeedRange,
         ids::kFullSpeedField, false},
        {"b high", full, type(ids::kStopField, "1.7"), kStopRange, ids::kStopField, false},
        {"b low", full, type(ids::kStopField, "0.78"), kStopRange, ids::kStopField, false},
        {"b infinite", full, type(ids::kStopField, "inf"), kStopRange, ids::kStopField, false},
        {"c", full, type(ids::kNeutralField, "1.70"), kFullSpeedAboveNeutral, ids::kNeutralField,
         false},
        {"c NaN", full, type(ids::kNeutralField, "nan"), kFullSpeedAboveNeutral, ids::kNeutralField,
         false},
        {"d", full, type(ids::kNeutralField, "1.15"), kNeutralAboveStop, ids::kNeutralField, false},
        {"d minus infinite", full, type(ids::kNeutralField, "-inf"), kNeutralAboveStop,
         ids::kNeutralField, false},
        {"e", full, [](auto& f) { f.select_entry(ids::kBrakeList, 1); }, kBrakeWithGovernor,
         ids::kBrakeList, true},
        {"e no brake entry", full, type(ids::kBrakeList, "hart"), kBrakeWithGovernor,
         ids::kBrakeList, true},
        {"f", full, click(ids::kOvertempCheck), kOvertempWithGovernor, ids::kOvertempCheck, true},
        {"g", with_cells(full, {{27, 0xFF}, {28, 0xFF}}), click(ids::kRpmControlCheck),
         kGovernorValuesMissing, ids::kGovernorSettingsButton, true},
        {"h", full, click(ids::kUndervoltageSwitchOff), kUndervoltageWithGovernor,
         ids::kUndervoltageSwitchOff, true},
        {"i", with_cells(p::clock_8mhz(), {{31, 0x1F}}), click(ids::kSwitching156Radio),
         kSwitchingAt8Mhz, ids::kSwitching156Radio, true},
        {"j low", full, type(ids::kControlSpeedField, "0"), kControlSpeedRange,
         ids::kControlSpeedField, true},
        {"j high", full, type(ids::kControlSpeedField, "51"), kControlSpeedRange,
         ids::kControlSpeedField, true},
        {"j empty", full, type(ids::kControlSpeedField, ""), kControlSpeedRange,
         ids::kControlSpeedField, true},
        {"k", full, type(ids::kTimingList, "15,0°"), kTimingMissing, ids::kTimingList, true},
        {"l low", full, type(ids::kStartupPowerField, "0"), kStartupPowerRange,
         ids::kStartupPowerField, true},
        {"l empty", full, type(ids::kStartupPowerField, ""), kStartupPowerRange,
         ids::kStartupPowerField, true},
        {"counter 300", full, type(ids::kLogTransmitterField, "300"), kCounterRange,
         ids::kLogTransmitterField, true},
        {"counter 300 behind a blank", full, type(ids::kLogOvertempField, " 300"), kCounterRange,
         ids::kLogOvertempField, true},
        {"counter negative", full, type(ids::kLogBlockedMotorField, "-1"), kCounterRange,
         ids::kLogBlockedMotorField, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParamsRig rig(c.controller, GetParam());
        rig.read_ok();
        c.edit(rig.form);
        rig.form.click(ids::kWriteButton);
        // An assertion that ends the test, since the lines below index the first message.
        ASSERT_EQ(rig.desktop.messages().size(), 1u);
        EXPECT_EQ(rig.desktop.messages()[0].text, c.message);
        EXPECT_EQ(rig.desktop.messages()[0].caption, "Error!");
        EXPECT_EQ(rig.desktop.messages()[0].owner, &rig.form);
        EXPECT_TRUE(rig.cells_written().empty());
        EXPECT_EQ(rig.form.is_enabled(ids::kStatusField), !c.status_tidied);
        EXPECT_EQ(rig.desktop.beep_count(), 1);  // the Read's only
        // The focus has to land on the item to correct, which for missing governor values is the
        // button that opens their settings.
        EXPECT_EQ(rig.form.focused_item(), c.focus);
    }
}

TEST_P(WriteParameters, PulseLimitsAndStoredCounts) {
    struct Case {
        const char* full;
        const char* neutral;
        const char* stop;
        // Empty when the Write is to go through. With a refusal the two counts are unused and stay
        // 0.
        std::string_view refusal;
        uint16_t full_count;
        uint16_t stop_count;
    };
    // The counts match single-precision values multiplied by 2000 in wider precision, with the
    // fraction dropped. As a float, 1.8 lies just under 1.8 and gives 3599; 1.95 lies just over
    // and gives 3900. In the rows testing stop near 1.7, neutral and full speed are raised as
    // well, so that the distance checks between the three pulses do not refuse first.
    const Case cases[] = {
        {"1.8", "1.50", "1.10", {}, 3599, 2200},  // one count below 1.8 x 2000
        {"2.3", "1.50", "1.10", {}, 4599, 2200},
        {"1.79", "1.50", "1.10", kFullSpeedRange, 0, 0},
        {"1.90", "1.50", "0.79", {}, 3799, 1580},
        {"2.3", "1.80", "1.69", {}, 4599, 3380},
        {"2.3", "1.80", "1.7", kStopRange, 0, 0},
        {"1,95", "1.50", "1,10", {}, 3900, 2200},  // decimal commas
        {"2.0", "1.75", "1.10", {}, 4000, 2200},   // exactly 0.25 between full and neutral
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.full) + " " + c.neutral + " " + c.stop);
        ParamsRig rig(sim::presets::full_featured(), GetParam());
        rig.read_ok();
        rig.form.type_text(ids::kFullSpeedField, c.full);
        rig.form.type_text(ids::kNeutralField, c.neutral);
        rig.form.type_text(ids::kStopField, c.stop);
        rig.form.click(ids::kWriteButton);
        const auto writes = rig.cells_written();
        if (!c.refusal.empty()) {
            EXPECT_EQ(rig.message_texts(), std::vector<std::string>{std::string(c.refusal)});
            EXPECT_TRUE(writes.empty());
            continue;
        }
        EXPECT_TRUE(rig.message_texts().empty());
        // Guards the indexing below, and shows that an accepted Write covers the whole list.
        ASSERT_EQ(writes.size(), kWriteOrder.size());
        // High byte first: 3599 = 0x0E0F puts 0x0E into cell 9 and 0x0F into cell 8.
        EXPECT_EQ(writes[0], (CellWritten{9, uint8_t(c.full_count >> 8)}));
        EXPECT_EQ(writes[1], (CellWritten{8, uint8_t(c.full_count & 0xFF)}));
        EXPECT_EQ(writes[2], (CellWritten{5, uint8_t(c.stop_count >> 8)}));
        EXPECT_EQ(writes[3], (CellWritten{4, uint8_t(c.stop_count & 0xFF)}));
    }
}

TEST_P(WriteParameters, FailureAtTheThirdWriteKeepsTheFirstTwoAndSendsNothingAfter) {
    ParamsRig rig(sim::presets::full_featured(), GetParam());
    rig.read_ok();
    // Cell 5 is third in the write order, so two writes succeed before the fault is met.
    rig.controller().faults().stuck_cell = 5;
    rig.form.type_text(ids::kStopField, "1.30");  // 2600: high byte 0x0A instead of 0x08
    rig.form.click(ids::kWriteButton);
    // The failing write is listed too, because it was sent; cell 4, next in the order, was not.
    EXPECT_EQ(addresses_of(rig.cells_written()), (std::vector<uint8_t>{9, 8, 5}));
    EXPECT_EQ(rig.message_texts(), std::vector<std::string>{"Schreibfehler!"});
    EXPECT_EQ(rig.controller().cell(9), 0x0E);
    // The Read found 3800 = 0x0ED8, so 0xD7 shows that the second write took effect and is not
    // undone after the failure.
    EXPECT_EQ(rig.controller().cell(8), 0xD7);
    EXPECT_EQ(rig.controller().cell(5), 0x08);
    // Still the low byte of the old 2200 = 0x0898; 2600 = 0x0A28 would have put 0x28 here.
    EXPECT_EQ(rig.controller().cell(4), 0x98);
    EXPECT_EQ(rig.form.item_text(ids::kStatusField), " ");
    EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
    EXPECT_EQ(rig.desktop.beep_count(), 1);
}

TEST_P(WriteParameters, AfterAWriteWithoutRpmControlGovernorValuesAreAskedFor) {
    ParamsRig rig(sim::presets::full_featured(), GetParam());
    rig.read_ok();
    rig.form.click(ids::kRpmControlCheck);  // off
    rig.form.click(ids::kWriteButton);
    EXPECT_EQ(rig.controller().cell(27), 0xFF);
    EXPECT_EQ(rig.controller().cell(28), 0xFF);
    // Writing with RPM control off also clears the check value in the state, so the old governor
    // values cannot be reused when the box is checked again.
    EXPECT_EQ(rig.state.governor.check_value, 0);

    // Without this the cells of the first Write would still be in the log, and the check below for
    // no writes would fail.
    rig.controller().clear_command_log();
    rig.form.click(ids::kRpmControlCheck);  // on again, no new governor values
    rig.form.click(ids::kWriteButton);
    // The list covers both Writes, so a single message also shows that the first one was accepted.
    EXPECT_EQ(rig.message_texts(), std::vector<std::string>{std::string(kGovernorValuesMissing)});
    EXPECT_TRUE(rig.cells_written().empty());
}

TEST_P(WriteParameters, AGovernorOffWordReadFromTheControllerIsNoGovernorValue) {
    // 0xF000 to 65000 switch the governor off: checking RPM control must ask for values
    // rather than write "off" and report success.
    for (uint16_t word : {uint16_t{0xF000}, uint16_t{65000}}) {
        // The word is split like the pulse counts, high byte in cell 27: 65000 = 0xFDE8 becomes
        // 0xFD and 0xE8.
        ParamsRig rig(with_cells(sim::presets::full_featured(),
                                 {{27, uint8_t(word >> 8)}, {28, uint8_t(word & 0xFF)}}),
                      GetParam());
        rig.read_ok();
        // The box has to be off after the Read, or the click below would uncheck it and the Write
        // would no longer need governor values.
        ASSERT_FALSE(rig.form.is_checked(ids::kRpmControlCheck));
        rig.form.click(ids::kRpmControlCheck);
        rig.form.click(ids::kWriteButton);
        EXPECT_EQ(rig.message_texts(),
                  std::vector<std::string>{std::string(kGovernorValuesMissing)})
            << word;
        EXPECT_TRUE(rig.cells_written().empty());
    }
}

// Not parameterized, because reopening a port concerns the UART link alone.
TEST(WriteParametersUart, APortThatCannotBeReopenedIsReported) {
    // The port cannot be opened again after the Read (an adapter unplugged and replugged under
    // another device): the session's reopening fails, and the user is told.
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::UartLink);
    rig.read_ok();
    ASSERT_EQ(rig.state.link_mode, LinkMode::UartLink);
    // Switched off only after the Read, which needs the port itself; the Write then has to open it
    // anew.
    rig.sim.options().port_openable = false;
    rig.form.click(ids::kWriteButton);
    ASSERT_EQ(rig.message_texts(), std::vector<std::string>{"COM-Init-Error!"});
    // The caption has no exclamation mark here, unlike the "Error!" of the form checks.
    EXPECT_EQ(rig.desktop.messages()[0].caption, "Error");
    EXPECT_EQ(rig.desktop.messages()[0].owner, &rig.form);
    EXPECT_TRUE(rig.cells_written().empty());
    EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
}

TEST_P(WriteParameters, CellsWithoutAChoiceInTheFormAreLeftAsTheyAre) {
    namespace p = sim::presets;
    struct Case {
        const char* name;
        ControllerConfig controller;
        Edit edit;
        std::vector<uint8_t> skipped;
    };
    // In the brake case the click leaves RPM control off, as a missing brake entry is refused
    // while it is on. Without it the Write goes through and leaves cell 17 alone. The counter
    // cases skip cells 24, 25 and 34 but still write 23, so a blank counter is left out and not
    // written as zero.
    const Case cases[] = {
        {"no switching frequency",
         with_cells(p::full_featured(), {{30, 8}, {16, 10}}),
         [](auto&) {},
         {16}},
        {"no brake entry, no cell setting",
         p::odd_cells(7),
         [](auto& f) { f.click(ids::kRpmControlCheck); },
         {17, 21}},
        {"no tolerance, no undervoltage mode",
         p::full_featured(),
         [](auto& f) {
             // With these marks cleared, the form offers no value for cells 26 and 22.
             f.set_checked(ids::kToleranceMedium, false);
             f.set_checked(ids::kUndervoltageReduce, false);
         },
         {26, 22}},
        {"blank counters of a family 0x3000 controller",
         p::family_3000(),
         [](auto&) {},
         {24, 25, 34}},
        {"blank counters of a family 0x3000 controller with the blocked-motor counter",
         with_cells(p::family_3000(), {{31, 0x03}}),
         [](auto&) {},
         {24, 25, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParamsRig rig(c.controller, GetParam());
        rig.read_ok();
        c.edit(rig.form);
        rig.form.click(ids::kWriteButton);
        EXPECT_TRUE(rig.message_texts().empty());
        std::vector<uint8_t> expected;
        // copy_if keeps the order of kWriteOrder, so the comparison also proves that skipping a
        // cell does not disturb the order of the rest.
        std::copy_if(kWriteOrder.begin(), kWriteOrder.end(), std::back_inserter(expected),
                     [&](uint8_t a) {
                         return std::find(c.skipped.begin(), c.skipped.end(), a) == c.skipped.end();
                     });
        EXPECT_EQ(addresses_of(rig.cells_written()), expected);
        // A skipped cell is no error: the Write still ends with "OK".
        EXPECT_EQ(rig.form.item_text(ids::kStatusField), "OK");
    }
}

TEST_P(WriteParameters, BeforeAReadNothingIsSent) {
    ParamsRig rig(sim::presets::full_featured(), GetParam());
    // Cleared so that the trace at the end can hold nothing but what the call itself puts on the
    // link.
    rig.sim.clear_trace();
    // Calling the function directly reaches its own guard, which a click on the disabled button
    // would not.
    write_parameters(rig.state, rig.form);  // the button itself is still disabled
    ASSERT_EQ(rig.desktop.messages().size(), 1u);
    EXPECT_EQ(rig.desktop.messages()[0].text, "Zuerst Werte einlesen!");
    EXPECT_EQ(rig.desktop.messages()[0].caption, "Error!");
    // This box has no owner, whereas the refusals of the form checks belong to the form.
    EXPECT_EQ(rig.desktop.messages()[0].owner, nullptr);
    // Stricter than finding no written cells: there must be no traffic at all, not even an attempt
    // to connect.
    EXPECT_TRUE(rig.sim.trace().empty());
}

// Each TEST_P above runs once per link, with wiring_name supplying the suffix that tells the two
// runs apart.
INSTANTIATE_TEST_SUITE_P(Links, WriteParameters,
                         ::testing::Values(sim::Wiring::SpiAdapter, sim::Wiring::UartLink),
                         wiring_name);

}  // namespace
}  // namespace vl::test
