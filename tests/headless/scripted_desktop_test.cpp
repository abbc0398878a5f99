// The scripted desktop records what the program shows and answers from its queues; modal
// dialogs run as headless forms through the test's scripts.

#include "headless/scripted_desktop.h"

#include <gtest/gtest.h>

#include "resources/ids.h"
#include "tests/headless/recording_handler.h"

namespace vl::headless {
namespace {

using testing::RecordingHandler;

// Services answer from queues filled before the call and fall back to a fixed result once a queue
// is empty. run_dialog builds a form, runs on_init, then the next script queued for that dialog
// number, sends kCancel if the form is still open, and returns the end result. In this first test
// the queued Cancel is not used up by the plain Ok box; the first OkCancel box takes it, and the
// second, finding the queue empty, gets Ok.
TEST(ScriptedDesktop, RecordsMessageBoxesAndAnswersOnlyOkCancelBoxesFromTheQueue) {
    ScriptedDesktop desktop;
    HeadlessForm owner(ids::kMainDialog);
    desktop.queue_answer(MessageResult::Cancel);
    EXPECT_EQ(desktop.message_box(nullptr, "Zuerst Werte einlesen!", "Error!", MessageButtons::Ok),
              MessageResult::Ok);
    EXPECT_EQ(desktop.message_box(&owner, "Update?", "", MessageButtons::OkCancel),
              MessageResult::Cancel);
    EXPECT_EQ(desktop.message_box(&owner, "Update?", "", MessageButtons::OkCancel),
              MessageResult::Ok);
    ASSERT_EQ(desktop.messages().size(), 3u);
    EXPECT_EQ(desktop.messages()[0].owner, nullptr);
    EXPECT_EQ(desktop.messages()[0].text, "Zuerst Werte einlesen!");
    EXPECT_EQ(desktop.messages()[0].caption, "Error!");
    EXPECT_EQ(desktop.messages()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(desktop.messages()[1].owner, &owner);
    EXPECT_EQ(desktop.messages()[1].buttons, MessageButtons::OkCancel);
}

TEST(ScriptedDesktop, CountsAndRecordsTheSmallServices) {
    ScriptedDesktop desktop;
    EXPECT_FALSE(desktop.parallel_port_usable());
    desktop.set_parallel_port_usable(true);
    EXPECT_TRUE(desktop.parallel_port_usable());
    desktop.beep();
    desktop.beep();
    desktop.dispatch_pending_events();
    desktop.open_url("https://example.invalid/service");
    EXPECT_EQ(desktop.beep_count(), 2);
    EXPECT_EQ(desktop.dispatch_count(), 1);
    EXPECT_EQ(desktop.opened_urls(), std::vector<std::string>{"https://example.invalid/service"});

    desktop.queue_file_choice("/tmp/a.upd");
    const FileChoice choice{"Update-Datei", "*.upd", "*.upd"};
    EXPECT_EQ(desktop.choose_file(nullptr, choice), std::optional<std::string>("/tmp/a.upd"));
    // A cancelled request is recorded like an answered one, which is why two choices are counted
    // below.
    EXPECT_EQ(desktop.choose_file(nullptr, choice), std::nullopt);  // nothing queued: cancelled
    ASSERT_EQ(desktop.file_choices().size(), 2u);
    EXPECT_EQ(desktop.file_choices()[0].title, "Update-Datei");
}

// The result 7 travels from the handler's end_dialog through the form to the caller of run_dialog.
// The script runs inside that call, so it has to be queued beforehand.
TEST(ScriptedDesktop, RunsInitThenTheScriptAndReturnsTheEndResult) {
    ScriptedDesktop desktop;
    RecordingHandler handler;
    handler.init = [](DialogWindow& w) { w.set_enabled(ids::kLockWrite, true); };
    handler.command = [](DialogWindow& w, int id) {
        if (id == ids::kLockWrite) {
            w.end_dialog(7);
        }
    };
    desktop.queue_dialog_script(ids::kLockDialog, [](HeadlessForm& form) {
        EXPECT_TRUE(form.is_enabled(ids::kLockWrite));  // on_init ran first
        form.click(ids::kLockWrite);
    });
    EXPECT_EQ(desktop.run_dialog(ids::kLockDialog, nullptr, handler), 7);
    EXPECT_EQ(handler.init_count, 1);
    // No kCancel follows the click, since the form had already ended when the script returned.
    EXPECT_EQ(handler.commands, std::vector<int>{ids::kLockWrite});
}

TEST(ScriptedDesktop, ADialogLeftOpenEndsAsEscapeWould) {
    ScriptedDesktop desktop;
    RecordingHandler closing;
    // The two results show which command closed the dialog: 5 for kCancel, 0 for anything else.
    closing.command = [](DialogWindow& w, int id) { w.end_dialog(id == ids::kCancel ? 5 : 0); };
    EXPECT_EQ(desktop.run_dialog(ids::kSpeedDialog, nullptr, closing), 5);  // no script queued
    EXPECT_EQ(closing.commands, std::vector<int>{ids::kCancel});

    RecordingHandler ignoring;  // a handler that does not react to Escape still gets out
    // kCancel is sent once; as the handler leaves the form open, the run ends anyway with 2, so a
    // test cannot hang here.
    EXPECT_EQ(desktop.run_dialog(ids::kGovernorDialog, nullptr, ignoring), 2);
    EXPECT_EQ(ignoring.commands, std::vector<int>{ids::kCancel});

    EXPECT_EQ(desktop.run_dialog(4711, nullptr, ignoring), -1);
    // The unknown dialog returned -1 and is still listed, so this list shows what was requested,
    // not what opened.
    EXPECT_EQ(desktop.dialogs_run(), (std::vector<int>{1239, 1231, 4711}));
}

// run_dialog is entered again from a handler while the outer call is still inside its script, so
// the desktop's queues must withstand changes during a run.
TEST(ScriptedDesktop, ScriptsOfOneDialogRunInOrderAndNestedDialogsWork) {
    ScriptedDesktop desktop;
    RecordingHandler inner;
    RecordingHandler outer;
    outer.command = [&](DialogWindow& w, int id) {
        if (id == ids::kGovernorSettingsButton) {
            desktop.run_dialog(ids::kGovernorDialog, &w, inner);
        }
    };
    std::vector<int> order;
    // This script leaves its form open, so the desktop closes it with kCancel, the second entry in
    // inner.commands. The next script ends its form itself and adds no command.
    desktop.queue_dialog_script(ids::kGovernorDialog, [&](HeadlessForm& f) {
        order.push_back(1);
        f.click(ids::kGovernorRead);
    });
    desktop.queue_dialog_script(ids::kGovernorDialog, [&](HeadlessForm& f) {
        order.push_back(2);
        f.end_dialog(1);
    });
    // Each click starts one governor run, and each run takes one script, giving the order 1, 2.
    desktop.queue_dialog_script(ids::kMainDialog, [](HeadlessForm& f) {
        f.click(ids::kGovernorSettingsButton);
        f.click(ids::kGovernorSettingsButton);
        f.end_dialog(0);
    });
    // The outer result is the 0 from its own script; the results of the nested runs do not reach
    // it.
    EXPECT_EQ(desktop.run_dialog(ids::kMainDialog, nullptr, outer), 0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(inner.commands, (std::vector<int>{ids::kGovernorRead, ids::kCancel}));
}

}  // namespace
}  // namespace vl::headless
