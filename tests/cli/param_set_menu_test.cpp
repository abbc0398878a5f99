// The main window's "Datei" menu: the last Read's set saved to a file, a saved set shown in the
// form without sending anything, until Schreiben stores it.

#include "app/param_set_menu.h"

#include <gtest/gtest.h>

#include "params/param_set.h"
#include "tests/cli/set_files.h"
#include "tests/params/params_rig.h"
#include "tests/posix/pty_port.h"

namespace vl::test {
namespace {

// Saves and loads parameter sets through the main window's menu, with the file to use queued on
// the scripted desktop before each menu choice. Saving takes the set of the last Read, so it is
// refused without one. Loading fills only the form; the controller's cells change when the write
// button is clicked. A file that is refused must leave the form alone.
TEST(ParamSetMenu, SavingBeforeAReadIsRefused) {
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.form.choose_menu(ids::kMenuSaveParamSet);
    EXPECT_EQ(rig.message_texts(), std::vector<std::string>{"Zuerst Werte einlesen!"});
    // The refusal comes before any file is asked for, so no save dialog was opened.
    EXPECT_TRUE(rig.desktop.save_choices().empty());
}

TEST(ParamSetMenu, SavedSetLoadsIntoTheFormAndOnlySchreibenSendsIt) {
    TempDirectory directory;
    const std::string path = directory.path() + "/mine.json";
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.read_ok();
    rig.desktop.queue_file_choice(path);
    rig.form.choose_menu(ids::kMenuSaveParamSet);
    ASSERT_TRUE(rig.desktop.messages().empty()) << rig.desktop.messages().front().text;
    ASSERT_EQ(rig.desktop.save_choices().size(), 1u);
    EXPECT_EQ(rig.desktop.save_choices().back().title, "Parametersatz speichern");
    // Parsing the saved text again shows that a saved file can be loaded, not just that something
    // was written.
    ParamSet set = parsed_set(file_text(path));
    EXPECT_EQ(set.control_speed, 20);

    set.control_speed = 33;
    // One value shown as text and one shown as a button, so both ways of filling the form are
    // covered.
    set.signal_tolerance = 2;
    directory.write_file("changed.json", param_set_json(set));
    rig.desktop.queue_file_choice(directory.path() + "/changed.json");
    rig.form.choose_menu(ids::kMenuLoadParamSet);
    ASSERT_TRUE(rig.desktop.messages().empty()) << rig.desktop.messages().front().text;
    EXPECT_EQ(rig.form.item_text(ids::kControlSpeedField), " 33");
    EXPECT_TRUE(rig.form.is_checked(ids::kToleranceHigh));
    EXPECT_TRUE(rig.controller().command_log().empty()) << "loading sends nothing";

    rig.form.click(ids::kWriteButton);
    ASSERT_TRUE(rig.desktop.messages().empty()) << rig.desktop.messages().front().text;
    EXPECT_EQ(rig.controller().cell(14), 33);
    // The cell holds one more than the set does: a tolerance of 2 is stored as 3.
    EXPECT_EQ(rig.controller().cell(26), 3);
}

TEST(ParamSetMenu, ARefusedSetLeavesTheFormAsItWas) {
    TempDirectory directory;
    ParamsRig source(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    source.read_ok();
    // The state keeps the last Read's set as text, so it can go into the file as it is.
    directory.write_file("full.json", source.state.last_read_set);
    directory.write_file("broken.json", "{\"format\": 1,");

    // A controller of another family: full.json is a sound set and is refused only for where it
    // came from, while broken.json stops in the middle of its object.
    ParamsRig rig(sim::presets::family_3000(), sim::Wiring::SpiAdapter);
    rig.read_ok();
    const std::string speed_before = rig.form.item_text(ids::kControlSpeedField);
    for (const char* name : {"broken.json", "full.json"}) {
        rig.desktop.queue_file_choice(directory.path() + "/" + name);
        rig.form.choose_menu(ids::kMenuLoadParamSet);
    }
    EXPECT_EQ(rig.message_texts(),
              (std::vector<std::string>{
                  "Parametersatz nicht geladen: not a JSON document",
                  "Parametersatz nicht geladen: controller: read from a controller of family "
                  "0x1000, this one is of family 0x3000"}));
    // Checked after both refusals, so neither file got any of its values into the form.
    EXPECT_EQ(rig.form.item_text(ids::kControlSpeedField), speed_before);
}

}  // namespace
}  // namespace vl::test
