// The main window's command table against its templates: every button and menu command of the
// window reaches exactly one row, so that a command added to a template cannot go unhandled
// without this test naming it. (Check boxes and radio buttons keep their marks on their own;
// only some of them have a row.)

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/main_window_commands.h"
#include "params/main_form.h"
#include "resources/ids.h"
#include "resources/templates.h"

namespace vl {
namespace {

// Every command has its row.
const std::set<int> kWithoutRow{};

bool is_button(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::DefaultButton;
}

// Buttons and menu items; with_checkables adds every other control that sends its number.
std::vector<int> commands_of_the_window(bool with_checkables) {
    const DialogTemplate* dialog = find_dialog_template(ids::kMainDialog);
    std::vector<int> commands;
    for (const ControlTemplate& control : dialog->controls) {
        if (is_button(control.kind) || (with_checkables && sends_command(control.kind))) {
            commands.push_back(control.id);
        }
    }
    for (const MenuEntryTemplate& entry : find_menu_template(dialog->menu_id)->entries) {
        for (const MenuItemTemplate& item : entry.items) {
            commands.push_back(item.command);
        }
    }
    return commands;
}

TEST(MainWindowCommands, EveryCommandOfTheWindowHasExactlyOneRow) {
    for (int command : commands_of_the_window(false)) {
        const int rows =
            static_cast<int>(find_command(main_window_commands(), command).has_value()) +
            static_cast<int>(find_command(main_form_commands(), command).has_value());
        EXPECT_EQ(rows, kWithoutRow.contains(command) ? 0 : 1) << command;
    }
}

TEST(MainWindowCommands, EveryRowBelongsToTheWindow) {
    const std::vector<int> sent = commands_of_the_window(true);
    const std::set<int> known(sent.begin(), sent.end());
    std::set<int> seen;
    for (auto rows : {main_window_commands(), main_form_commands()}) {
        for (const CommandRow& row : rows) {
            // OK is Enter's command; Cancel also comes from Escape and the close box.
            EXPECT_TRUE(known.contains(row.command) || row.command == ids::kOk ||
                        row.command == ids::kCancel)
                << row.command;
            EXPECT_TRUE(seen.insert(row.command).second) << "two rows for " << row.command;
        }
    }
}

}  // namespace
}  // namespace vl
