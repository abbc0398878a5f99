// The lock functions against the simulated controller on both links: the lock byte shown as
// check boxes and written back with its other bits, the version and identity refusals, and
// the order of use.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controller/controller_identity.h"
#include "params/lock_functions.h"
#include "params_rig.h"

namespace vl::test {
namespace {

using sim::ControllerConfig;

// What the lock dialog showed while its script ran.
struct LockView {
    // Everything starts as false, so a script that never ran is noticed by the check that writing
    // was enabled.
    bool rc_checked = false;
    bool test_checked = false;
    bool write_enabled = false;
};

using LockFunctions = BothLinks;

TEST_P(LockFunctions, LockByteIsShownAndWrittenBackWithItsOtherBits) {
    struct Case {
        uint8_t lock_byte;
        bool rc_checked;
        bool test_checked;
        std::vector<int> clicks;
        uint8_t written;
    };
    // A box is checked when its bit is clear: bit 0 stands for the RC setup and bit 1 for the test
    // program. 0xFC has both clear, and clicking both boxes off sets them, giving 0xFF. 0x01
    // leaves just the test program checked. 0xA7 has both bits set, and checking the RC setup
    // clears bit 0, giving 0xA6 with the upper bits kept.
    const Case cases[] = {
        {0xFC, true, true, {ids::kLockRcSetup, ids::kLockTestProgram}, 0xFF},
        {0x01, false, true, {}, 0x01},
        {0xA7, false, false, {ids::kLockRcSetup}, 0xA6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.lock_byte));
        ParamsRig rig(sim::presets::with_lock_byte(c.lock_byte), GetParam());
        rig.read_ok();
        LockView view;
        rig.desktop.queue_dialog_script(ids::kLockDialog, [&](headless::HeadlessForm& dialog) {
            dialog.click(ids::kLockRead);
            // Taken before the clicks below, so the view shows what the byte from the controller
            // gave and not what the script made of it.
            view = {dialog.is_checked(ids::kLockRcSetup), dialog.is_checked(ids::kLockTestProgram),
                    dialog.is_enabled(ids::kLockWrite)};
            // The status has to be checked inside the script, because the field is blank and
            // disabled once the dialog has closed.
            EXPECT_EQ(rig.form.item_text(ids::kStatusField), "ok");
            for (int id : c.clicks) {
                dialog.click(id);
            }
            dialog.click(ids::kLockWrite);
            EXPECT_EQ(rig.form.item_text(ids::kStatusField), "ok");
            dialog.click(ids::kCancel);
        });
        rig.form.choose_menu(ids::kMenuLockFunctions);
        EXPECT_EQ(rig.desktop.dialogs_run(), std::vector<int>{ids::kLockDialog});
        EXPECT_TRUE(rig.message_texts().empty());
        EXPECT_EQ(view.rc_checked, c.rc_checked);
        EXPECT_EQ(view.test_checked, c.test_checked);
        EXPECT_TRUE(view.write_enabled);
        // Exactly one write, to cell 13, is expected. That holds for the 0x01 case too, where
        // nothing was clicked: the unchanged byte is written all the same.
        EXPECT_EQ(rig.cells_written(), (std::vector<CellWritten>{{13, c.written}}));
        EXPECT_EQ(rig.controller().cell(13), c.written);
        EXPECT_EQ(rig.state.kept_lock_byte, c.written);
        EXPECT_EQ(rig.state.outcome.failure, Failure::None);
        // The outcome keeps both bytes apart, the one found and the one written, so 0xFC and 0xFF
        // are both still there after the first case.
        EXPECT_EQ(rig.state.outcome.lock.read, c.lock_byte);
        EXPECT_EQ(rig.state.outcome.lock.written, c.written);
        EXPECT_EQ(rig.form.item_text(ids::kStatusField), " ");
        EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
        EXPECT_EQ(rig.desktop.beep_count(), 3);  // Read, Lesen, Schreiben
    }
}

TEST_P(LockFunctions, RefusalsOfTheDialogsRead) {
    namespace p = sim::presets;
    struct Case {
        const char* name;
        std::vector<std::pair<uint8_t, uint8_t>> cells_before_lesen;
        std::string_view message;
        std::string_view caption;
        int version_word_after;
    };
    // The cells are changed between the main Read and the dialog's, so the dialog must judge what
    // it reads itself. The last column is the version word left in the state: the early version
    // stays as 0x1002, the other family ends as 0xFFFF and not as 0x2105, and the refusal through
    // cell 35 leaves 0x1011 alone.
    const Case cases[] = {
        {"version 0x1002", {{32, 0x10}, {33, 0x02}}, kLockNotAvailable, "ERROR!", 0x1002},
        {"not set up", {{32, 0xFF}, {33, 0xFF}}, kNotSetUp, "ERROR!", 0xFFFF},
        {"other family", {{32, 0x21}, {33, 0x05}}, kIncompatibleSetup, "ERROR!", 0xFFFF},
        {"newer setup needed", {{35, 0x21}}, kOutdatedSetup, "", 0x1011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParamsRig rig(p::full_featured(), GetParam());
        rig.read_ok();
        for (auto [address, value] : c.cells_before_lesen) {
            rig.controller().set_cell(address, value);
        }
        // Starts as true, the opposite of what is expected, so the check also fails if the script
        // never ran.
        bool write_enabled = true;
        rig.desktop.queue_dialog_script(ids::kLockDialog, [&](headless::HeadlessForm& dialog) {
            dialog.click(ids::kLockRead);
            write_enabled = dialog.is_enabled(ids::kLockWrite);
            // Clicked although the read was refused: it must neither write a cell nor bring up a
            // second box.
            dialog.click(ids::kLockWrite);
        });
        rig.form.choose_menu(ids::kMenuLockFunctions);
        ASSERT_EQ(rig.desktop.messages().size(), 1u);
        EXPECT_EQ(rig.desktop.messages()[0].text, c.message);
        EXPECT_EQ(rig.desktop.messages()[0].caption, c.caption);
        EXPECT_EQ(rig.desktop.messages()[0].owner, nullptr);
        EXPECT_EQ(rig.state.identity.version_word, c.version_word_after);
        EXPECT_FALSE(write_enabled);
        const auto reads = rig.addresses_read();
        // A refusal must come before the lock byte is fetched, so address 13 may not appear among
        // the reads.
        EXPECT_EQ(std::count(reads.begin(), reads.end(), 13), 0);
        EXPECT_TRUE(rig.cells_written().empty());
    }
}

TEST_P(LockFunctions, Version0x1003IsAcceptedAndUpdatesTheVersionText) {
    ParamsRig rig(with_cells(sim::presets::full_featured(), {{32, 0x10}, {33, 0x03}}), GetParam());
    rig.read_ok();
    // Changed after the main Read, so the 1B in the version text and in the type bits can only
    // come from the dialog's own reading.
    rig.controller().set_cell(31, 0x1B);
    bool write_enabled = false;
    rig.desktop.queue_dialog_script(ids::kLockDialog, [&](headless::HeadlessForm& dialog) {
        dialog.click(ids::kLockRead);
        write_enabled = dialog.is_enabled(ids::kLockWrite);
    });
    rig.form.choose_menu(ids::kMenuLockFunctions);
    EXPECT_TRUE(rig.message_texts().empty());
    EXPECT_TRUE(write_enabled);
    // The text is put together from three cells: 0x10 and 0x03 from cells 32 and 33, then 0x1B
    // from cell 31.
    EXPECT_EQ(rig.form.item_text(ids::kVersionField), "V 10.03-1B");
    EXPECT_EQ(rig.state.identity.type_bits, 0x1B);
    // The order matters: version, type and cell 35 are read first and the lock byte last, which
    // lets a refusal stop before cell 13. The exact list also shows that the main Read's own
    // accesses are not counted here.
    EXPECT_EQ(rig.addresses_read(), (std::vector<uint8_t>{32, 33, 31, 35, 13}));
}

TEST_P(LockFunctions, SchreibenIsImpossibleBeforeLesen) {
    ParamsRig rig(sim::presets::with_lock_byte(0xFC), GetParam());
    rig.read_ok();
    rig.state.kept_lock_byte = 0x00;  // nothing read in this opening of the dialog
    // The handler and the dialog are built by hand instead of through the menu, so the test can
    // set the kept byte itself and can call the handler directly.
    LockDialogHandler handler(rig.state, rig.form);
    headless::HeadlessForm dialog(ids::kLockDialog, &handler);
    dialog.init();
    EXPECT_FALSE(dialog.is_enabled(ids::kLockWrite));
    dialog.click(ids::kLockWrite);
    // The click goes through the disabled button, while this call goes past it. The handler must
    // therefore check the kept byte itself and not rely on the button's state.
    handler.on_command(dialog, ids::kLockWrite);  // even if the command arrives anyway
    EXPECT_TRUE(rig.controller().command_log().empty());
    EXPECT_TRUE(rig.message_texts().empty());
    EXPECT_EQ(rig.controller().cell(13), 0xFC);
}

TEST_P(LockFunctions, NeedsValuesReadFirst) {
    ParamsRig rig(sim::presets::full_featured(), GetParam());
    // No Read is made here. Clearing the trace drops whatever building the rig put there, so an
    // empty trace below means that the refusal came without any traffic on the link.
    rig.sim.clear_trace();
    open_lock_functions(rig.state, rig.form);
    EXPECT_EQ(rig.message_texts(), std::vector<std::string>{"Zuerst Werte einlesen!"});
    EXPECT_EQ(rig.desktop.messages()[0].caption, "Error!");
    EXPECT_TRUE(rig.desktop.dialogs_run().empty());
    EXPECT_TRUE(rig.sim.trace().empty());
}

TEST_P(LockFunctions, FailedWriteIsReportedTwice) {
    ParamsRig rig(sim::presets::with_lock_byte(0xFF), GetParam());
    rig.read_ok();
    // Cell 13 keeps its old value from here on, whatever is written to it. The fault is set after
    // the Read, so only the dialog meets it.
    rig.controller().faults().stuck_cell = 13;
    rig.desktop.queue_dialog_script(ids::kLockDialog, [&](headless::HeadlessForm& dialog) {
        dialog.click(ids::kLockRead);
        dialog.click(ids::kLockTestProgram);
        dialog.click(ids::kLockWrite);
    });
    rig.form.choose_menu(ids::kMenuLockFunctions);
    EXPECT_EQ(rig.message_texts(), (std::vector<std::string>{"Schreibfehler!", "Schreibfehler!"}));
    for (const auto& box : rig.desktop.messages()) {
        EXPECT_EQ(box.caption, "Error!");
        EXPECT_EQ(box.owner, nullptr);
    }
    EXPECT_EQ(rig.controller().cell(13), 0xFF);
    // Checking the test program clears bit 1, so 0xFF becomes 0xFD. The kept byte holds this
    // intended value even though the cell still holds 0xFF, so after a failed write the two
    // differ.
    EXPECT_EQ(rig.state.kept_lock_byte, 0xFD);
}

INSTANTIATE_TEST_SUITE_P(Links, LockFunctions,
                         ::testing::Values(sim::Wiring::SpiAdapter, sim::Wiring::UartLink),
                         wiring_name);

// Over UART, a controller that stops answering in the dialog's Lesen is told as "Keine
// Verbindung!", not as the refusal its blank identity would read as, and nothing is enabled.
TEST(LockFunctionsOverUart, AControllerThatStopsAnsweringInLesenIsToldSo) {
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::UartLink);
    rig.read_ok();
    // Opening the dialog and its Lesen each connect anew, eight replies in all; then silence.
    rig.controller().faults().uart_silent_after_replies = rig.controller().uart_replies_sent() + 8;
    // Starts as true so that the false expected below must have been set by the script.
    bool write_enabled = true;
    rig.desktop.queue_dialog_script(ids::kLockDialog, [&](headless::HeadlessForm& dialog) {
        dialog.click(ids::kLockRead);
        write_enabled = dialog.is_enabled(ids::kLockWrite);
        dialog.click(ids::kCancel);
    });
    rig.form.choose_menu(ids::kMenuLockFunctions);
    EXPECT_EQ(rig.message_texts(), std::vector<std::string>{"Keine Verbindung!"});
    EXPECT_FALSE(write_enabled);
    EXPECT_EQ(rig.state.link_mode, LinkMode::NoLink);
    // The lost link also takes back the main form's Read: the version word no longer counts as
    // read.
    EXPECT_FALSE(values_read(rig.state.identity.version_word));
}

}  // namespace
}  // namespace vl::test
