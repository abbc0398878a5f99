// The main form's own control handlers: they only change the form (and show the refusal when
// values are needed), never the controller.

#include "params/main_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "resources/ids.h"
#include "resources/templates.h"
#include "tests/support/still_clock.h"

namespace vl {
namespace {

// A port that counts every use: the handlers must not touch it.
class UntouchedPort : public SerialDevice {
  public:
    // Starts at zero and is raised by each method below except is_open; the fixture's destructor
    // expects it to be zero still.
    int uses = 0;
    // The comma expression counts the call first and then returns failure, so a handler that did
    // try the port would get nothing from it.
    bool open(const std::string&) override { return ++uses, false; }
    void close() override { ++uses; }
    // Asking whether the port is open is not counted, so a handler may do that.
    bool is_open() const override { return false; }
    bool get_line_settings(LineSettings&) override { return ++uses, false; }
    bool set_line_settings(const LineSettings&) override { return ++uses, false; }
    bool set_read_timeouts(const ReadTimeouts&) override { return ++uses, false; }
    bool set_dtr(bool) override { return ++uses, false; }
    bool set_rts(bool) override { return ++uses, false; }
    bool set_break(bool) override { return ++uses, false; }
    bool get_modem_status(uint32_t&) override { return ++uses, false; }
    std::size_t read(uint8_t*, std::size_t) override { return ++uses, 0; }
    std::size_t write(const uint8_t*, std::size_t) override { return ++uses, 0; }
};

class MainFormHandler : public DialogHandler {
  public:
    explicit MainFormHandler(ProgramState& state) : state_(state) {}
    void on_init(DialogWindow& window) override { fill_main_form_lists(window); }
    void on_command(DialogWindow& window, int command) override {
        if (const auto handler = find_command(main_form_commands(), command)) {
            (*handler)(state_, window);
        }
    }

  private:
    ProgramState& state_;
};

// Gives each test a new form, state and desktop with no controller behind them. Tests start with
// no values read and call values_read_with where a handler needs them.
class MainFormTest : public ::testing::Test {
  protected:
    MainFormTest() { form.init(); }
    // The check stands in the destructor so that it covers each test of this fixture without being
    // repeated there. The members are still alive while the body runs.
    ~MainFormTest() override { EXPECT_EQ(port.uses, 0); }

    // Makes the state look as it does after a Read, without using the link. The version word is
    // what marks values as read; the type bits tell the handlers what the controller offers.
    void values_read_with(uint8_t type_bits) {
        state.identity.version_word = 0x1005;
        state.identity.type_bits = type_bits;
    }
    // Counts a box only if text, caption and owner all match, so a refusal with another caption,
    // or one owned by the main form, is not counted.
    int not_read_boxes() const {
        int count = 0;
        for (const auto& message : desktop.messages()) {
            if (message.text == "Zuerst Werte einlesen!" && message.caption == "Error!" &&
                message.owner == nullptr) {
                ++count;
            }
        }
        return count;
    }

    // The order of these members matters: the state takes the port, clock and desktop, the handler
    // takes the state and the form takes the handler, and members are built in the order they are
    // declared.
    UntouchedPort port;
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state{port, clock, desktop};
    MainFormHandler handler{state};
    headless::HeadlessForm form{ids::kMainDialog, &handler};
};

TEST_F(MainFormTest, ListsHoldTheTemplateEntriesInOrderWithoutSelection) {
    const auto timing = timing_list_entries();
    const auto brake = brake_list_entries();
    EXPECT_EQ(form.list_entries(ids::kTimingList),
              std::vector<std::string>(timing.begin(), timing.end()));
    EXPECT_EQ(form.list_entries(ids::kBrakeList),
              std::vector<std::string>(brake.begin(), brake.end()));
    // The comparisons above use the same functions that supply the entries, so the fixed counts
    // guard against an entry added or lost there.
    EXPECT_EQ(form.list_entry_count(ids::kTimingList), 6);
    EXPECT_EQ(form.list_entry_count(ids::kBrakeList), 4);
    // -1 means that no entry is selected, as it should be before a Read has chosen one.
    EXPECT_EQ(form.list_selection(ids::kTimingList), -1);
    EXPECT_EQ(form.list_selection(ids::kBrakeList), -1);
}

TEST_F(MainFormTest, SwitchingFrequencyBeforeReadIsRefusedAndLeavesBothUnchecked) {
    for (int radio : {ids::kSwitching156Radio, ids::kSwitching78Radio}) {
        form.click(radio);
        // Both radios are checked after each click: the clicked one must not stay checked, and the
        // other must not be checked in its place.
        EXPECT_FALSE(form.is_checked(ids::kSwitching78Radio));
        EXPECT_FALSE(form.is_checked(ids::kSwitching156Radio));
    }
    EXPECT_EQ(not_read_boxes(), 2);
    // The total equals the number of refusals, so each click showed exactly one box and nothing
    // else.
    EXPECT_EQ(desktop.messages().size(), 2u);
}

TEST_F(MainFormTest, SwitchingFrequencyAfterReadIsExclusive) {
    values_read_with(0x01);
    form.click(ids::kSwitching156Radio);
    EXPECT_TRUE(form.is_checked(ids::kSwitching156Radio));
    EXPECT_FALSE(form.is_checked(ids::kSwitching78Radio));
    form.click(ids::kSwitching78Radio);
    EXPECT_TRUE(form.is_checked(ids::kSwitching78Radio));
    EXPECT_FALSE(form.is_checked(ids::kSwitching156Radio));
    EXPECT_TRUE(desktop.messages().empty());
}

TEST_F(MainFormTest, UndervoltageButtonsAreExclusiveAlsoBeforeRead) {
    const int radios[] = {ids::kUndervoltageIgnore, ids::kUndervoltageReduce,
                          ids::kUndervoltageSwitchOff};
    // Each button is clicked at least once, and the first one again at the end, so going back to
    // an earlier choice is covered too. No Read comes first, and no box may appear.
    for (int clicked : {ids::kUndervoltageSwitchOff, ids::kUndervoltageReduce,
                        ids::kUndervoltageIgnore, ids::kUndervoltageSwitchOff}) {
        form.click(clicked);
        for (int radio : radios) {
            EXPECT_EQ(form.is_checked(radio), radio == clicked) << clicked << " " << radio;
        }
    }
    EXPECT_TRUE(desktop.messages().empty());
}

TEST_F(MainFormTest, UncheckingRpmControlClearsAndDisablesTheFrequency) {
    // Set by hand, because no Read has prepared these controls.
    form.set_enabled(ids::kRpmControlCheck, true);
    form.set_checked(ids::kRpmControlCheck, true);
    form.set_enabled(ids::kMaxFrequencyField, true);
    form.set_item_text(ids::kMaxFrequencyField, "1003");
    form.click(ids::kRpmControlCheck);  // checks itself off
    // The field is filled with blanks and not emptied, so the comparison has to be with blanks.
    EXPECT_EQ(form.item_text(ids::kMaxFrequencyField), "         ");
    EXPECT_FALSE(form.is_enabled(ids::kMaxFrequencyField));

    // The text is put back while the field is disabled. Checking the box again must leave it
    // alone, which shows that clearing belongs to unchecking only.
    form.set_item_text(ids::kMaxFrequencyField, "1003");
    form.click(ids::kRpmControlCheck);  // on again: nothing further
    EXPECT_TRUE(form.is_checked(ids::kRpmControlCheck));
    EXPECT_EQ(form.item_text(ids::kMaxFrequencyField), "1003");
}

TEST_F(MainFormTest, ResetBeforeReadBlanksTheCountersAfterReadZerosThem) {
    const int counters[] = {ids::kLogTransmitterField, ids::kLogOvertempField,
                            ids::kLogUndervoltageField, ids::kLogBlockedMotorField};
    auto fill = [&] {
        for (int id : counters) {
            form.set_item_text(id, "17");
        }
    };
    struct Case {
        bool read;
        uint8_t type_bits;
        const char* shown[4];
    };
    // The unread case has to come first: the cases share one state, and once values_read_with has
    // been called it stays read. The type bits of the first case are therefore not applied. In the
    // last case bit 0x02 is clear, so the blocked-motor field keeps its 17.
    const Case cases[] = {
        {false, 0x02, {" ", " ", " ", " "}},
        {true, 0x02, {" 0", " 0", " 0", " 0"}},
        {true, 0x00, {" 0", " 0", " 0", "17"}},  // no blocked-motor counter on this one
    };
    for (const Case& c : cases) {
        if (c.read) {
            values_read_with(c.type_bits);
        }
        // Filled again for each case, so blanks or zeros left by the case before cannot pass for a
        // new reset.
        fill();
        form.click(ids::kLogResetButton);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(form.item_text(counters[i]), c.shown[i]) << c.read << " " << counters[i];
        }
    }
    // Only the first case adds a refusal; the two resets after a Read show none.
    EXPECT_EQ(not_read_boxes(), 1);
}

TEST_F(MainFormTest, OnlyItsOwnCommandsAreHandled) {
    for (int command : {ids::kSwitching78Radio, ids::kSwitching156Radio, ids::kUndervoltageIgnore,
                        ids::kUndervoltageReduce, ids::kUndervoltageSwitchOff,
                        ids::kRpmControlCheck, ids::kLogResetButton}) {
        EXPECT_TRUE(find_command(main_form_commands(), command).has_value()) << command;
    }
    // These commands must give no handler in this table. An entry for one of them would let the
    // form's own handlers answer a command that is not theirs.
    for (int command : {ids::kReadButton, ids::kWriteButton, ids::kMenuLockFunctions,
                        ids::kGovernorSettingsButton, ids::kMenuUpdate, ids::kCancel}) {
        EXPECT_FALSE(find_command(main_form_commands(), command).has_value()) << command;
    }
}

}  // namespace
}  // namespace vl
