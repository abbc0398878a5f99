// The in-memory form behaves as a real dialog does: start states from the template, controls
// that check themselves or not, disabled and hidden controls that ignore the user, lists, menu.

#include "headless/headless_form.h"

#include <gtest/gtest.h>

#include "resources/ids.h"
#include "tests/headless/recording_handler.h"

namespace vl::headless {
namespace {

using testing::RecordingHandler;
using Commands = std::vector<int>;

// Each test builds forms from a dialog number, drives them with two kinds of calls and reads the
// state back. User-side calls such as click, type_text, select_entry and choose_menu obey
// disabled, hidden, read-only and greyed states; program-side calls such as set_item_text and
// set_checked get past them. Where a test passes a RecordingHandler, its commands list keeps the
// numbers in order of arrival, so comparing the whole list also proves which actions sent nothing.
// The form calls the handler through the pointer it was given, so the handler is declared first
// and outlives it.
TEST(HeadlessForm, StartsInTheTemplateState) {
    HeadlessForm form(ids::kMainDialog);
    ASSERT_TRUE(form.valid());
    EXPECT_EQ(form.dialog_id(), 1227);
    EXPECT_EQ(form.caption(), "Varlo - Tork4  Setup ");
    EXPECT_TRUE(form.has_item(ids::kReadButton));
    EXPECT_FALSE(form.has_item(-1));  // numberless labels are not addressable
    EXPECT_FALSE(form.is_enabled(ids::kStatusField));
    EXPECT_FALSE(form.is_enabled(ids::kWriteButton));
    EXPECT_FALSE(form.is_enabled(ids::kMaxFrequencyField));
    EXPECT_TRUE(form.is_enabled(ids::kReadButton));
    EXPECT_EQ(form.item_text(ids::kReadButton), "Lesen");
    EXPECT_EQ(form.item_text(ids::kFullSpeedField), "");
    EXPECT_EQ(form.list_entry_count(ids::kTimingList), 0);
    EXPECT_EQ(form.list_selection(ids::kTimingList), -1);
    for (int id : {1168, 1171, 1170, 1243, 1180, 1191, 1175, 1138, 1139}) {
        EXPECT_FALSE(form.is_checked(id)) << id;
    }
    EXPECT_TRUE(form.is_menu_greyed(ids::kMenuHelpFile));
    EXPECT_FALSE(form.is_menu_greyed(ids::kMenuAbout));
    EXPECT_FALSE(form.is_menu_checked(ids::kMenuCom1));

    HeadlessForm governor(ids::kGovernorDialog);
    EXPECT_FALSE(governor.is_visible(ids::kGovernorHidden1));
    EXPECT_TRUE(governor.is_visible(ids::kGovernorRead));
    // False here does not mean the item can be chosen: an item that the dialog lacks also reads as
    // not greyed.
    EXPECT_FALSE(governor.is_menu_greyed(ids::kMenuHelpFile));  // no menu in this dialog
}

// Writing to a number the dialog lacks has no effect, and reading it gives a neutral value: empty
// text, false, zero entries, selection -1. The two menu numbers are ones the main dialog tests
// use, but the lock dialog does not carry them.
TEST(HeadlessForm, UnknownNumbersAreIgnoredAndReadEmpty) {
    RecordingHandler handler;
    HeadlessForm form(ids::kLockDialog, &handler);
    form.set_item_text(4711, "x");
    form.set_checked(4711, true);
    form.set_enabled(4711, true);
    form.add_list_entry(4711, "x");
    form.set_menu_checked(ids::kMenuCom1, true);
    form.click(4711);
    form.choose_menu(ids::kMenuAbout);
    EXPECT_FALSE(form.has_item(4711));
    EXPECT_EQ(form.item_text(4711), "");
    EXPECT_FALSE(form.is_checked(4711));
    EXPECT_FALSE(form.is_enabled(4711));
    EXPECT_EQ(form.list_entry_count(4711), 0);
    EXPECT_EQ(form.list_selection(4711), -1);
    EXPECT_FALSE(form.is_menu_checked(ids::kMenuCom1));
    EXPECT_TRUE(handler.commands.empty());

    // An unknown dialog number still yields a form that can be queried, so callers have to ask
    // valid(); even kCancel is absent from it.
    HeadlessForm unknown(4711, &handler);
    EXPECT_FALSE(unknown.valid());
    EXPECT_FALSE(unknown.has_item(ids::kCancel));
}

TEST(HeadlessForm, ClickTogglesChecksAndSendsTheCommandAfterwards) {
    RecordingHandler handler;
    std::vector<bool> seen;
    // The state is read inside the callback because reading it after click() returns could not
    // tell whether the toggle or the command came first.
    handler.command = [&](DialogWindow& w, int id) { seen.push_back(w.is_checked(id)); };
    HeadlessForm form(ids::kMainDialog, &handler);
    form.click(ids::kRpmControlCheck);
    form.click(ids::kRpmControlCheck);
    EXPECT_EQ(handler.commands, (Commands{1175, 1175}));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));  // the handler sees the new state
}

TEST(HeadlessForm, AutoRadiosCheckThemselvesWithinTheirGroupOnly) {
    RecordingHandler handler;
    HeadlessForm form(ids::kMainDialog, &handler);
    // Set by the program, this mark must survive the three clicks below, which shows that sharing
    // a group box is not enough for a radio to be cleared.
    form.set_checked(ids::kUndervoltageIgnore, true);  // a program radio in the same group box
    form.click(ids::kToleranceMedium);
    form.click(ids::kCells08V);
    form.click(ids::kCells3Lipo);
    EXPECT_FALSE(form.is_checked(ids::kCells08V));
    EXPECT_FALSE(form.is_checked(ids::kCells2Lipo));
    EXPECT_TRUE(form.is_checked(ids::kCells3Lipo));
    EXPECT_TRUE(form.is_checked(ids::kToleranceMedium));  // the other group keeps its choice
    EXPECT_TRUE(form.is_checked(ids::kUndervoltageIgnore));
    // Radios that check themselves still send one command per click, so the handler hears of each
    // choice.
    EXPECT_EQ(handler.commands, (Commands{1181, 1243, 1245}));
}

// A click neither sets nor clears these radios: the unchecked one stays unchecked and the checked
// one stays checked. Moving the mark is left to the handler, through set_checked.
TEST(HeadlessForm, ProgramRadiosOnlySendTheirCommand) {
    RecordingHandler handler;
    HeadlessForm form(ids::kMainDialog, &handler);
    form.click(ids::kSwitching156Radio);
    EXPECT_FALSE(form.is_checked(ids::kSwitching156Radio));
    form.set_checked(ids::kSwitching78Radio, true);
    form.click(ids::kSwitching78Radio);
    EXPECT_TRUE(form.is_checked(ids::kSwitching78Radio));
    EXPECT_EQ(handler.commands, (Commands{1139, 1138}));
}

TEST(HeadlessForm, DisabledHiddenAndNonCommandControlsIgnoreTheUser) {
    RecordingHandler handler;
    HeadlessForm form(ids::kMainDialog, &handler);
    form.click(ids::kWriteButton);   // disabled at start
    form.click(ids::kVersionField);  // an edit sends no command
    form.type_text(ids::kStatusField, "x");
    form.type_text(ids::kVersionField, "x");  // read-only
    // Disabling has to stop both effects of a click, the toggle and the command.
    form.set_enabled(ids::kOvertempCheck, false);
    form.click(ids::kOvertempCheck);
    EXPECT_FALSE(form.is_checked(ids::kOvertempCheck));
    EXPECT_EQ(form.item_text(ids::kStatusField), "");
    EXPECT_EQ(form.item_text(ids::kVersionField), "");
    form.set_enabled(ids::kWriteButton, true);
    form.click(ids::kWriteButton);

    HeadlessForm governor(ids::kGovernorDialog, &handler);
    governor.type_text(ids::kGovernorHidden1, "x");
    EXPECT_EQ(governor.item_text(ids::kGovernorHidden1), "");
    // Both forms share the handler, so the single 1150 covers the whole test: it comes from the
    // write button once enabled, and no earlier click or typed text added anything.
    EXPECT_EQ(handler.commands, (Commands{1150}));
}

TEST(HeadlessForm, EditsTakeTextAndNumberEditsOnlyDigits) {
    HeadlessForm form(ids::kMainDialog);
    form.type_text(ids::kFullSpeedField, "1,95");
    // The digit filter works per character and does not reject the whole input: from " 1a2-" the
    // space, the letter and the minus are dropped and "12" remains. The field above has no such
    // filter and keeps its comma.
    form.type_text(ids::kControlSpeedField, " 1a2-");
    EXPECT_EQ(form.item_text(ids::kFullSpeedField), "1,95");
    EXPECT_EQ(form.item_text(ids::kControlSpeedField), "12");
    // The program may set any text, also into read-only and disabled fields.
    form.set_item_text(ids::kStatusField, "verbinden....");
    // The filter applies to typing alone, so a number field can hold a space when the program put
    // it there.
    form.set_item_text(ids::kControlSpeedField, " 7");
    EXPECT_EQ(form.item_text(ids::kStatusField), "verbinden....");
    EXPECT_EQ(form.item_text(ids::kControlSpeedField), " 7");
}

TEST(HeadlessForm, ListsKeepEntriesInOrderAndSelectByPosition) {
    HeadlessForm form(ids::kMainDialog);
    for (std::string_view entry : brake_list_entries()) {
        form.add_list_entry(ids::kBrakeList, entry);
    }
    EXPECT_EQ(form.list_entries(ids::kBrakeList),
              (std::vector<std::string>{"aus", "hart", "mittel", "weich"}));
    // Positions count from zero: with aus, hart, mittel, weich, position 2 is "mittel", and
    // selecting it also fills the text of the control.
    form.select_entry(ids::kBrakeList, 2);
    EXPECT_EQ(form.list_selection(ids::kBrakeList), 2);
    EXPECT_EQ(form.item_text(ids::kBrakeList), "mittel");
    form.select_entry(ids::kBrakeList, 9);  // the user cannot pick what is not there
    EXPECT_EQ(form.list_selection(ids::kBrakeList), 2);
    // Typing into the edit part leaves no entry selected: only a picked entry counts.
    form.type_text(ids::kBrakeList, "hart");
    EXPECT_EQ(form.list_selection(ids::kBrakeList), -1);
    EXPECT_EQ(form.item_text(ids::kBrakeList), "hart");
    form.set_list_selection(ids::kBrakeList, 1);
    EXPECT_EQ(form.list_selection(ids::kBrakeList), 1);
    // Four entries have positions 0 to 3, so 4 is out of range. Unlike the user's select_entry,
    // which leaves the old choice alone, the program's call then clears both selection and text.
    form.set_list_selection(ids::kBrakeList, 4);
    EXPECT_EQ(form.list_selection(ids::kBrakeList), -1);
    EXPECT_EQ(form.item_text(ids::kBrakeList), "");
}

TEST(HeadlessForm, MenuCommandsGreyedItemsAndCheckMarks) {
    RecordingHandler handler;
    handler.command = [](DialogWindow& w, int id) {
        if (id == ids::kMenuCom1 + 2) {
            w.set_menu_checked(id, true);
        }
    };
    HeadlessForm form(ids::kMainDialog, &handler);
    form.choose_menu(ids::kMenuHelpFile);
    form.choose_menu(ids::kMenuSpeedMeasurement);
    form.choose_menu(ids::kMenuCom1 + 2);
    form.set_menu_greyed(ids::kMenuUpdate, true);
    form.choose_menu(ids::kMenuUpdate);
    // Of four choices two arrive: the help file is greyed by the template and the update item by
    // the call above. 1157 is kMenuCom1 + 2.
    EXPECT_EQ(handler.commands, (Commands{1238, 1157}));
    EXPECT_TRUE(form.is_menu_checked(1157));  // set by the handler, not by the choice
    EXPECT_FALSE(form.is_menu_checked(ids::kMenuCom1));
    EXPECT_TRUE(form.is_menu_greyed(ids::kMenuUpdate));
}

TEST(HeadlessForm, KeysEndingAndRepaint) {
    RecordingHandler handler;
    handler.command = [](DialogWindow& w, int id) {
        // Repainting on each command ties the two counts together: three commands, three repaints.
        // A command let through after the end would raise both.
        w.repaint();
        if (id == ids::kCancel) {
            w.end_dialog(id);
        }
    };
    HeadlessForm form(ids::kLockDialog, &handler);
    // The test calls init() itself, and init_count stays at 1 because neither the keys nor
    // accept() run it again.
    form.init();
    form.press_enter();  // closes the lock dialog like Ende: command 1
    // Enter and accept() each send command 1. The form stays open after both, because this handler
    // ends it for kCancel alone.
    form.accept();
    EXPECT_FALSE(form.ended());
    form.press_escape();
    EXPECT_TRUE(form.ended());
    // The result is the number the handler passed to end_dialog, here that of kCancel.
    EXPECT_EQ(form.end_result(), 2);
    form.click(ids::kLockRead);  // an ended dialog takes no more input
    form.press_enter();
    form.accept();
    EXPECT_EQ(handler.init_count, 1);
    EXPECT_EQ(handler.commands, (Commands{1, 1, 2}));
    EXPECT_EQ(form.repaint_count(), 3);
}

}  // namespace
}  // namespace vl::headless
