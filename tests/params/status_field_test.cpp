// What the main window's StatusField shows while Read, Write and the lock functions run, as the
// user sees it at each repaint, and how each command leaves it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "params_rig.h"

namespace vl::test {
namespace {

// True when every state of expected was painted, in this order (the connection may paint
// states of its own in between).
bool painted_in_order(const std::vector<StatusShown>& painted,
                      const std::vector<StatusShown>& expected) {
    auto next = painted.begin();
    for (const StatusShown& state : expected) {
        // The search resumes after the last match, so states painted in between are skipped, but
        // one painted before its turn does not count.
        next = std::find(next, painted.end(), state);
        if (next == painted.end()) {
            return false;
        }
        // Stepping past the match makes a repeated state need as many paintings: the lock
        // functions case lists blank_off three times and must find three.
        ++next;
    }
    return true;
}

using StatusField = BothLinks;

TEST_P(StatusField, EachCommandShowsItsStepsAndLeavesTheFieldAsItsLastStepSays) {
    namespace p = sim::presets;
    const StatusShown connecting{"verbinden....", true};
    const StatusShown reading{"lesen.....", true};
    const StatusShown writing{"schreiben.....", true};
    const StatusShown blank_on{"", true};
    const StatusShown blank_off{"", false};
    struct Case {
        const char* name;
        sim::ControllerConfig controller;
        bool read_first;
        std::function<void(ParamsRig&)> act;
        std::vector<StatusShown> painted;
        StatusShown left;
    };
    // The inner lambda copies id, because it runs long after this call has returned.
    auto click = [](int id) { return [id](ParamsRig& rig) { rig.form.click(id); }; };
    const Case cases[] = {
        {"Read",
         p::full_featured(),
         false,
         click(ids::kReadButton),
         {connecting, reading, blank_on, {"OK", true}},
         {"OK", false}},
        {"Read refused at the marker",
         p::not_set_up(),
         false,
         click(ids::kReadButton),
         {connecting, reading, blank_on, blank_off},
         blank_off},
        {"Read without adapter",
         p::full_featured(),
         false,
         [](ParamsRig& rig) {
             rig.sim.options().adapter_present = false;
             rig.form.click(ids::kReadButton);
         },
         {connecting, blank_off},
         blank_off},
        {"Write",
         p::full_featured(),
         true,
         click(ids::kWriteButton),
         {connecting, writing, {"OK", false}},
         {"OK", false}},
        {"Write refused by a pulse check",
         p::full_featured(),
         true,
         [](ParamsRig& rig) {
             // 1.79 lies just under the lowest accepted value, 1.8. A pulse refusal leaves
             // "verbinden...." standing in an enabled field, while the setting check in the next
             // case blanks and disables it.
             rig.form.type_text(ids::kFullSpeedField, "1.79");
             rig.form.click(ids::kWriteButton);
         },
         {connecting},
         connecting},
        {"Write refused by a setting check",
         p::full_featured(),
         true,
         [](ParamsRig& rig) {
             rig.form.type_text(ids::kControlSpeedField, "0");
             rig.form.click(ids::kWriteButton);
         },
         {connecting, blank_off},
         blank_off},
        {"Write stopped by a failed write",
         p::full_featured(),
         true,
         [](ParamsRig& rig) {
             // Cell 9 is the first one Write sends. The new value has to differ from what the cell
             // holds for the fault to show: 2.0 gives 4000 = 0x0FA0, so 0x0F is sent to a cell
             // that keeps 0x0E.
             rig.controller().faults().stuck_cell = 9;
             rig.form.type_text(ids::kFullSpeedField, "2.0");
             rig.form.click(ids::kWriteButton);
         },
         {connecting, writing, blank_off},
         blank_off},
        {"Lock functions: Lesen, Schreiben, Ende",
         p::full_featured(),
         true,
         [](ParamsRig& rig) {
             // The script is queued before the menu is chosen, since the dialog is opened and
             // worked through within that choice.
             rig.desktop.queue_dialog_script(ids::kLockDialog, [](headless::HeadlessForm& d) {
                 d.click(ids::kLockRead);
                 d.click(ids::kLockWrite);
                 d.click(ids::kCancel);
             });
             rig.form.choose_menu(ids::kMenuLockFunctions);
         },
         {connecting, blank_off, {"ok", false}, blank_off, {"ok", false}, blank_off},
         blank_off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParamsRig rig(c.controller, GetParam());
        if (c.read_first) {
            rig.read_ok();
            // The Read has already painted "verbinden....", which would otherwise satisfy the
            // first state expected of the command under test.
            rig.form.clear_statuses_painted();
        }
        c.act(rig);
        EXPECT_TRUE(painted_in_order(rig.form.statuses_painted(), c.painted))
            << "painted:  " << ::testing::PrintToString(rig.form.statuses_painted())
            << "\nexpected: " << ::testing::PrintToString(c.painted);
        std::string left = rig.form.item_text(ids::kStatusField);
        // For a text of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so " "
        // becomes "" and matches the blank states.
        left.erase(left.find_last_not_of(' ') + 1);
        // Checked apart from the paintings, because painted_in_order ignores whatever follows the
        // last expected state. After a Read the last state listed is an enabled "OK", yet the
        // field ends disabled. The extra parentheses keep the commas in the braces from splitting
        // the macro's arguments.
        EXPECT_EQ((StatusShown{left, rig.form.is_enabled(ids::kStatusField)}), c.left);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, StatusField,
                         ::testing::Values(sim::Wiring::SpiAdapter, sim::Wiring::UartLink),
                         wiring_name);

}  // namespace
}  // namespace vl::test
