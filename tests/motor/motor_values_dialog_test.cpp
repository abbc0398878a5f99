// The motor values in the two dialogs against a settings file in a temporary start directory:
// shown when a dialog opens, checked and stored by button 1221, with the pole count's refusals,
// the decimal comma and the ratio that becomes 1.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "motor/motor_values.h"
#include "motor_rig.h"

namespace vl::test {
namespace {

using Strings = std::vector<std::string>;

TEST(MotorValuesDialog, OpeningShowsTheStoredValues) {
    MainWindowRig rig(sim::presets::full_featured());
    rig.write_motor_values("14", "3.50");
    rig.read_ok();
    std::string pole;
    std::string ratio;
    rig.desktop.queue_dialog_script(ids::kGovernorDialog, [&](headless::HeadlessForm& dialog) {
        pole = dialog.item_text(ids::kPoleCountField);
        ratio = dialog.item_text(ids::kGearRatioField);
    });
    rig.form.click(ids::kGovernorSettingsButton);
    EXPECT_EQ(pole, "14");
    EXPECT_EQ(ratio, "3.50");
    EXPECT_EQ(rig.state.motor.pole_count, 14);
    EXPECT_EQ(rig.state.motor.gear_ratio, 3.5f);
}

TEST(MotorValuesDialog, SaveChecksThePoleCountAndStoresBoth) {
    struct Case {
        const char* pole;
        const char* ratio;
        Strings messages;
        std::string stored_pole;
        std::string stored_ratio;
        std::string ratio_field;  // what field 1220 shows afterwards
    };
    const Case cases[] = {
        {"99", "2", {"Polzahl: nur gerade Werte möglich!"}, " 2", "1.00", "2"},
        {"100", "2", {"Polzahl: max. 2-stellig!"}, " 2", "1.00", "2"},
        {"0", "2", {"Polzahl: Wert nicht zulässig!"}, " 2", "1.00", "2"},
        {"-10", "2", {"Polzahl: Wert nicht zulässig!"}, " 2", "1.00", "2"},
        {"", "2", {"Polzahl: Wert nicht zulässig!"}, " 2", "1.00", "2"},
        {"98", "3,5", {}, "98", "3.50", "3,5"},
        {" 14", "2.25", {}, "14", "2.25", "2.25"},
        // No ratio: 1, shown as three blanks and 1; the pole count is stored all the same.
        {"12", "0", {}, "12", "1.00", "   1"},
        {"12", "abc", {}, "12", "1.00", "   1"},
        {"12", "inf", {}, "12", "1.00", "   1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.pole << "\" \"" << c.ratio << '"');
        MainWindowRig rig(sim::presets::full_featured());
        rig.read_ok();
        std::string ratio_field;
        rig.desktop.queue_dialog_script(ids::kGovernorDialog, [&](headless::HeadlessForm& dialog) {
            dialog.type_text(ids::kPoleCountField, c.pole);
            dialog.type_text(ids::kGearRatioField, c.ratio);
            dialog.click(ids::kSaveMotorValuesButton);
            ratio_field = dialog.item_text(ids::kGearRatioField);
        });
        rig.form.click(ids::kGovernorSettingsButton);
        EXPECT_EQ(rig.message_texts(), c.messages);
        EXPECT_EQ(rig.stored_motor_values(), std::make_pair(c.stored_pole, c.stored_ratio));
        EXPECT_EQ(ratio_field, c.ratio_field);
    }
}

// The measurement dialog's "Werte übernehmen" is the same command; the values it takes are
// those the next run measures with.
TEST(MotorValuesDialog, MeasurementDialogTakesTheValuesOver) {
    MainWindowRig rig(sim::presets::with_lock_byte(0xFD));
    rig.read_ok();
    rig.desktop.queue_dialog_script(ids::kSpeedDialog, [&](headless::HeadlessForm& dialog) {
        dialog.type_text(ids::kPoleCountField, "14");
        dialog.type_text(ids::kGearRatioField, "4,0");
        dialog.click(ids::kSaveMotorValuesButton);
    });
    rig.form.choose_menu(ids::kMenuSpeedMeasurement);
    EXPECT_EQ(rig.desktop.dialogs_run(), std::vector<int>{ids::kSpeedDialog});
    EXPECT_EQ(rig.stored_motor_values(), std::make_pair(std::string("14"), std::string("4.00")));
    EXPECT_EQ(rig.state.motor.pole_count, 14);
    EXPECT_EQ(rig.state.motor.gear_ratio, 4.0f);
}

TEST(MotorValuesDialog, WithoutTheFileThePoleCountIsTakenAndTheRatioNot) {
    MainWindowRig rig(sim::presets::full_featured());
    rig.read_ok();
    std::filesystem::remove(rig.directory.path() / "vlsetup.cfg");
    rig.desktop.queue_dialog_script(ids::kGovernorDialog, [&](headless::HeadlessForm& dialog) {
        dialog.type_text(ids::kPoleCountField, "14");
        dialog.type_text(ids::kGearRatioField, "3");
        dialog.click(ids::kSaveMotorValuesButton);
    });
    rig.form.click(ids::kGovernorSettingsButton);
    // Once when the dialog shows the values, once for the save.
    EXPECT_EQ(rig.message_texts(),
              (Strings{"open error 'vlsetup.cfg'", "open error 'vlsetup.cfg'"}));
    EXPECT_EQ(rig.state.motor.pole_count, 14);
    EXPECT_EQ(rig.state.motor.gear_ratio, 1.0f);
    EXPECT_FALSE(rig.directory.exists("vlsetup.cfg"));
}

}  // namespace
}  // namespace vl::test
