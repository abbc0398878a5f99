// The main window's "Datei" menu: the last Read's set saved to a file, a saved set shown in the
// form without sending anything, until Schreiben stores it.

#include "app/param_set_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "app/kept_sets.h"
#include "params/cell_encodings.h"
#include "params/param_set.h"
#include "params/param_set_form.h"
#include "tests/params/params_rig.h"
#include "tests/posix/pty_port.h"
#include "tests/support/set_files.h"

namespace vl::test {
namespace {

TEST(ParamSetMenu, SavingBeforeAReadIsRefused) {
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.form.choose_menu(ids::kMenuSaveParamSet);
    EXPECT_EQ(rig.message_texts(), std::vector<std::string>{"Zuerst Werte einlesen!"});
    EXPECT_TRUE(rig.desktop.save_choices().empty());
}

TEST(ParamSetMenu, SavedSetLoadsIntoTheFormAndOnlySchreibenSendsIt) {
    TempDirectory directory;
    const std::string path = directory.path() + "/mine.json";
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.state.sets_directory = directory.path() + "/kept";
    rig.read_ok();
    rig.desktop.queue_file_choice(path);
    rig.form.choose_menu(ids::kMenuSaveParamSet);
    ASSERT_TRUE(rig.desktop.messages().empty()) << rig.desktop.messages().front().text;
    ASSERT_EQ(rig.desktop.save_choices().size(), 1u);
    EXPECT_EQ(rig.desktop.save_choices().back().title, "Parametersatz speichern");
    // Both choosers open in the documents with the kept sets one click away; saving suggests a
    // name by version and date.
    const FileChoice& saving = rig.desktop.save_choices().back();
    EXPECT_EQ(saving.start, ChooserStart::Documents);
    EXPECT_TRUE(saving.suggested_name.starts_with("Varlo-V10.11-1F-")) << saving.suggested_name;
    EXPECT_TRUE(saving.suggested_name.ends_with(".json")) << saving.suggested_name;
    EXPECT_EQ(saving.places, std::vector<std::string>{rig.state.sets_directory});
    ParamSet set = parsed_set(file_text(path));
    EXPECT_EQ(set.control_speed, 20);

    set.control_speed = 33;
    set.signal_tolerance = 2;
    directory.write_file("changed.json", param_set_json(set));
    rig.desktop.queue_file_choice(directory.path() + "/changed.json");
    rig.form.choose_menu(ids::kMenuLoadParamSet);
    ASSERT_TRUE(rig.desktop.messages().empty()) << rig.desktop.messages().front().text;
    EXPECT_EQ(rig.form.item_text(ids::kControlSpeedField), " 33");
    EXPECT_TRUE(rig.form.is_checked(ids::kToleranceHigh));
    EXPECT_TRUE(rig.controller().command_log().empty()) << "loading sends nothing";
    ASSERT_EQ(rig.desktop.file_choices().size(), 1u);
    EXPECT_EQ(rig.desktop.file_choices()[0].start, ChooserStart::Documents);
    EXPECT_EQ(rig.desktop.file_choices()[0].places, saving.places);

    // The line under the StatusField says what the form shows until Schreiben stores it.
    EXPECT_EQ(rig.form.status_detail(),
              "Port: COM1  –  Parametersatz changed.json geladen, noch nicht geschrieben");

    rig.form.click(ids::kWriteButton);
    ASSERT_TRUE(rig.desktop.messages().empty()) << rig.desktop.messages().front().text;
    EXPECT_EQ(rig.controller().cell(14), 33);
    EXPECT_EQ(rig.controller().cell(26), 3);
    EXPECT_EQ(rig.form.status_detail(), "Port: COM1");

    // A refused Write leaves it; a Read, which shows the controller's values, ends it.
    rig.desktop.queue_file_choice(directory.path() + "/changed.json");
    rig.form.choose_menu(ids::kMenuLoadParamSet);
    rig.form.type_text(ids::kControlSpeedField, "99");
    rig.form.click(ids::kWriteButton);
    EXPECT_EQ(rig.message_texts(), std::vector<std::string>{"Softanlauf 1 - 50!"});
    EXPECT_NE(rig.form.status_detail().find("changed.json geladen"), std::string::npos);
    rig.form.click(ids::kReadButton);
    EXPECT_EQ(rig.form.item_text(ids::kStatusField), "OK");
    EXPECT_EQ(rig.form.status_detail(), "Port: COM1");
}

// The pulse words a controller holds at addresses 9/8, 7/6 and 5/4, and as cells to set.
std::array<uint16_t, 3> pulse_words(const sim::SimController& controller) {
    auto word = [&](uint8_t high) {
        return static_cast<uint16_t>(controller.cell(high) << 8 | controller.cell(high - 1));
    };
    return {word(9), word(7), word(5)};
}

sim::ControllerConfig with_pulse_words(uint16_t full, uint16_t neutral, uint16_t stop) {
    auto cells = [](uint16_t w) { return std::pair{uint8_t(w >> 8), uint8_t(w & 0xFF)}; };
    return with_cells(sim::presets::full_featured(), {{9, cells(full).first},
                                                      {8, cells(full).second},
                                                      {7, cells(neutral).first},
                                                      {6, cells(neutral).second},
                                                      {5, cells(stop).first},
                                                      {4, cells(stop).second}});
}

TEST(ParamSetMenu, LoadedSetShowsPulsesAsReadDoesAndWritesBackItsExactWords) {
    // Words that two decimals do not tell: typed back as shown they would store 3799, 2839 and
    // 2200.
    const std::array<uint16_t, 3> words{3795, 2840, 2201};
    TempDirectory directory;
    ParamsRig source(with_pulse_words(words[0], words[1], words[2]), sim::Wiring::SpiAdapter);
    source.read_ok();
    directory.write_file("set.json", source.state.last_read_set);

    // Another controller with other pulses takes the set.
    ParamsRig rig(with_pulse_words(3600, 3000, 1800), sim::Wiring::SpiAdapter);
    rig.read_ok();
    rig.desktop.queue_file_choice(directory.path() + "/set.json");
    rig.form.choose_menu(ids::kMenuLoadParamSet);
    ASSERT_TRUE(rig.desktop.messages().empty()) << rig.desktop.messages().front().text;
    EXPECT_EQ(rig.form.item_text(ids::kFullSpeedField), "1.90");
    EXPECT_EQ(rig.form.item_text(ids::kNeutralField), "1.50");
    EXPECT_EQ(rig.form.item_text(ids::kStopField), "1.10");
    rig.form.click(ids::kWriteButton);
    ASSERT_TRUE(rig.desktop.messages().empty()) << rig.desktop.messages().front().text;
    EXPECT_EQ(pulse_words(rig.controller()), words);

    // A field the user edits stores what it shows; the others keep the set's words, also for a
    // second Write.
    rig.form.type_text(ids::kFullSpeedField, "1.95");
    rig.form.click(ids::kWriteButton);
    ASSERT_TRUE(rig.desktop.messages().empty()) << rig.desktop.messages().front().text;
    EXPECT_EQ(pulse_words(rig.controller()),
              (std::array<uint16_t, 3>{pulse_count_from_ms(1.95f), words[1], words[2]}));

    // A Read shows the controller's own values: the set's words are forgotten, and Write stores
    // the texts as Read showed them.
    rig.desktop.queue_file_choice(directory.path() + "/set.json");
    rig.form.choose_menu(ids::kMenuLoadParamSet);
    rig.controller().set_cell(9, 3800 >> 8);  // 1.90 ms exactly: shows as the set does
    rig.controller().set_cell(8, 3800 & 0xFF);
    rig.read_ok();
    EXPECT_EQ(rig.form.item_text(ids::kFullSpeedField), "1.90");
    rig.form.click(ids::kWriteButton);
    EXPECT_EQ(pulse_words(rig.controller())[0], pulse_count_from_ms(1.90f));
}

TEST(ParamSetMenu, ARefusedSetLeavesTheFormAsItWas) {
    TempDirectory directory;
    ParamsRig source(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    source.read_ok();
    directory.write_file("full.json", source.state.last_read_set);
    directory.write_file("broken.json", "{\"format\": 1,");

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
    EXPECT_EQ(rig.form.item_text(ids::kControlSpeedField), speed_before);
}

// A number field goes into the set as Schreiben stores it: of Regel-Tempo the first four
// characters count, of Anlauf-Leistung the first nine, blanks before the number among them.
TEST(ParamSetMenu, NumberFieldsAreKeptAsWriteReadsThem) {
    struct Entry {
        int field;
        std::string_view text;
        int control_speed;
        int startup_power;
    };
    constexpr std::array kEntries{Entry{ids::kStartupPowerField, "   25", 20, 25},
                                  Entry{ids::kStartupPowerField, "40", 20, 40},
                                  Entry{ids::kControlSpeedField, "   25", 2, 30}};
    for (const Entry& entry : kEntries) {
        SCOPED_TRACE(entry.text);
        ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
        rig.read_ok();
        rig.form.set_item_text(ids::kControlSpeedField, "20");
        rig.form.set_item_text(ids::kStartupPowerField, "30");
        rig.form.set_item_text(entry.field, entry.text);
        const ParamSet set = param_set_from_form(rig.state, rig.form);
        EXPECT_EQ(set.control_speed, entry.control_speed);
        EXPECT_EQ(set.startup_power, entry.startup_power);
    }
}

// Each check box a set keeps goes to its own key of the file and comes back to the same box.
TEST(ParamSetMenu, EachCheckBoxIsKeptUnderItsOwnKey) {
    struct CheckKey {
        int check;
        std::string_view key;
    };
    constexpr std::array kChecks{CheckKey{ids::kOvertempCheck, "overtemp_protection"},
                                 CheckKey{ids::kBlockedMotorCheck, "blocked_motor_protection"},
                                 CheckKey{ids::kRpmLimitCheck, "rpm_limit"},
                                 CheckKey{ids::kFreewheelCheck, "active_freewheeling"},
                                 CheckKey{ids::kForwardReverseCheck, "forward_reverse"},
                                 CheckKey{ids::kRpmControlCheck, "rpm_control"}};
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.read_ok();
    for (const CheckKey& only : kChecks) {
        SCOPED_TRACE(only.key);
        for (const CheckKey& check : kChecks) {
            rig.form.set_checked(check.check, check.check == only.check);
        }
        const ParamSet set = param_set_from_form(rig.state, rig.form);
        const std::string text = param_set_json(set);
        for (const CheckKey& check : kChecks) {
            const std::string expected = "\"" + std::string(check.key) +
                                         "\": " + (check.check == only.check ? "true" : "false");
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        }
        for (const CheckKey& check : kChecks) {
            rig.form.set_checked(check.check, check.check != only.check);
        }
        ASSERT_FALSE(show_param_set(rig.state, rig.form, set).has_value());
        for (const CheckKey& check : kChecks) {
            EXPECT_EQ(rig.form.is_checked(check.check), check.check == only.check) << check.key;
        }
    }
}

}  // namespace
}  // namespace vl::test
