// The governor dialog through the main window's button 1210 against the simulated controller:
// the frequency and speeds from the word at both clocks, P and I by version, the word written
// from a frequency and read back, the refusals before anything is written, and what stays in
// GovernorSetting for the main form's Write.

#include "motor/governor_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "motor_rig.h"

namespace vl::test {
namespace {

using Strings = std::vector<std::string>;
using Script = std::function<void(headless::HeadlessForm&)>;

sim::ControllerConfig governor_controller(uint8_t clock_mhz, uint16_t word,
                                          uint16_t version = 0x1011) {
    sim::ControllerConfig config =
        clock_mhz == 8 ? sim::presets::clock_8mhz() : sim::presets::full_featured();
    config.eeprom[27] = static_cast<uint8_t>(word >> 8);
    config.eeprom[28] = static_cast<uint8_t>(word & 0xFF);
    config.eeprom[32] = static_cast<uint8_t>(version >> 8);
    config.eeprom[33] = static_cast<uint8_t>(version & 0xFF);
    return config;
}

// What the dialog showed once its script had run.
struct GovernorView {
    Strings speeds;  // 1212, 1215, 1219, 1218
    std::string p;
    std::string i;
    bool pi_enabled = false;
    bool write_enabled = false;
};

GovernorView view_of(const headless::HeadlessForm& dialog) {
    return {
        {dialog.item_text(ids::kMaxFrequencyField), dialog.item_text(ids::kElectricalSpeedField),
         dialog.item_text(ids::kMotorSpeedField), dialog.item_text(ids::kRotorSpeedField)},
        dialog.item_text(ids::kGovernorPField),
        dialog.item_text(ids::kGovernorIField),
        dialog.is_enabled(ids::kGovernorPField) && dialog.is_enabled(ids::kGovernorIField),
        dialog.is_enabled(ids::kGovernorWrite)};
}

// Opens the dialog with button 1210, runs script in it and returns what it showed at the end.
GovernorView run_dialog(MainWindowRig& rig, const Script& script) {
    GovernorView view;
    rig.desktop.queue_dialog_script(ids::kGovernorDialog, [&](headless::HeadlessForm& dialog) {
        script(dialog);
        view = view_of(dialog);
        dialog.click(ids::kOk);
    });
    rig.form.click(ids::kGovernorSettingsButton);
    EXPECT_EQ(rig.desktop.dialogs_run(), std::vector<int>{ids::kGovernorDialog});
    return view;
}

void read(headless::HeadlessForm& dialog) {
    dialog.click(ids::kGovernorRead);
}

// The frequency field is the program's: the user types a rotor speed and lets Calculate fill
// it (with two poles and no gearbox, 60 rpm are 1 Hz), then P and I, then writes.
void calculate_and_write(headless::HeadlessForm& dialog, const std::string& rotor,
                         const std::string& p, const std::string& i) {
    dialog.type_text(ids::kRotorSpeedField, rotor);
    dialog.click(ids::kCalculateButton);
    dialog.type_text(ids::kGovernorPField, p);
    dialog.type_text(ids::kGovernorIField, i);
    dialog.click(ids::kGovernorWrite);
}

TEST(GovernorDialog, ReadShowsTheWordAsSpeedsWithPAndIByVersion) {
    struct Case {
        const char* name;
        sim::ControllerConfig controller;
        Strings speeds;
        std::string p;
        std::string i;
        bool pi_enabled;
        Strings reads;
    };
    const Strings with_pi{"read 0C", "read 1B", "read 1C", "read 24", "read 25"};
    const Strings without_pi{"read 0C", "read 1B", "read 1C"};
    const Case cases[] = {
        // Unset: frequency 0, and P and I shown as 3 whatever the cells hold.
        {"word FFFF",
         governor_controller(16, 0xFFFF),
         {"   0", "   0", "   0", "   0"},
         " 3",
         " 3",
         true,
         with_pi},
        // 174666 / 19 and 326947 / 22 with two poles and no gearbox. The main form's Read left
        // the word 0 as the check value, which counts as no governor values: P and I show 3.
        {"word 0 at 8 MHz",
         governor_controller(8, 0),
         {"9192", "551520", "551520", "551520"},
         " 3",
         " 3",
         true,
         with_pi},
        {"word 0 at 16 MHz",
         governor_controller(16, 0),
         {"14861", "891660", "891660", "891660"},
         " 3",
         " 3",
         true,
         with_pi},
        {"word 386",
         governor_controller(16, 386),
         {" 801", "48060", "48060", "48060"},
         " 5",
         " 3",
         true,
         with_pi},
        // Version 4112: P and I are not read, their fields stay disabled.
        {"version 4112",
         governor_controller(16, 386, 0x1010),
         {" 801", "48060", "48060", "48060"},
         "",
         "",
         false,
         without_pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowRig rig(c.controller);
        rig.read_ok();
        const GovernorView view = run_dialog(rig, read);
        EXPECT_EQ(view.speeds, c.speeds);
        EXPECT_EQ(view.p, c.p);
        EXPECT_EQ(view.i, c.i);
        EXPECT_EQ(view.pi_enabled, c.pi_enabled);
        EXPECT_TRUE(view.write_enabled);
        EXPECT_TRUE(rig.desktop.messages().empty());
        EXPECT_EQ(rig.desktop.beep_count(), 1);
        EXPECT_EQ(rig.cell_accesses(), c.reads);
    }
}

TEST(GovernorDialog, WriteFromAFrequencyAndReadBack) {
    struct Case {
        const char* name;
        sim::ControllerConfig controller;
        const char* rotor;
        Strings accesses;
        std::string shown_hz;
    };
    const Case cases[] = {
        // 174666 / 1000 - 19 = 155; 174666 / 174 = 1003 reads back.
        {"1000 Hz at 8 MHz",
         governor_controller(8, 199),
         "60000",
         {"write 1B 00", "write 1C 9B", "write 24 07", "write 25 04", "read 1B", "read 1C"},
         "1003"},
        // 174666 / 2666 - 19 = 46, the highest frequency taken; 174666 / 65 reads back.
        {"2666 Hz at 8 MHz",
         governor_controller(8, 199),
         "159960",
         {"write 1B 00", "write 1C 2E", "write 24 07", "write 25 04", "read 1B", "read 1C"},
         "2687"},
        // Version 4112: only the word; 326947 / 800 - 22 = 386, read back as 801 Hz.
        {"version 4112",
         governor_controller(16, 199, 0x1010),
         "48000",
         {"write 1B 01", "write 1C 82", "read 1B", "read 1C"},
         " 801"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowRig rig(c.controller);
        rig.read_ok();
        const GovernorView view = run_dialog(rig, [&](headless::HeadlessForm& dialog) {
            read(dialog);
            rig.sim.controller().clear_command_log();
            calculate_and_write(dialog, c.rotor, "7", "2");
        });
        EXPECT_EQ(rig.cell_accesses(), c.accesses);
        EXPECT_EQ(view.speeds[0], c.shown_hz);
        EXPECT_TRUE(rig.desktop.messages().empty());
    }
}

TEST(GovernorDialog, RefusalsWriteNothing) {
    struct Case {
        const char* name;
        uint8_t clock;
        const char* rotor;
        const char* p;
        const char* i;
        std::string message;
    };
    const Case cases[] = {
        {"2667 Hz", 8, "160020", "5", "3", "max. 2500 Hz"},
        // The word of 2 Hz does not fit; that of 5 Hz at 16 MHz reads as "governor off".
        {"2 Hz at 8 MHz", 8, "120", "5", "3", "min. 3 Hz"},
        {"5 Hz at 16 MHz", 16, "300", "5", "3", "min. 6 Hz"},
        {"0 Hz", 16, "0", "5", "3", "min. 6 Hz"},
        // P and I are checked before the word is written.
        {"P 11", 16, "48000", "11", "3", "P: 1 - 10 !"},
        {"P 0", 16, "48000", "0", "3", "P: 1 - 10 !"},
        {"I 6", 16, "48000", "5", "6", "I: 1 - 5 !"},
        {"I missing", 16, "48000", "5", "", "I: 1 - 5 !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowRig rig(governor_controller(c.clock, 386));
        rig.read_ok();
        run_dialog(rig, [&](headless::HeadlessForm& dialog) {
            read(dialog);
            rig.sim.controller().clear_command_log();
            calculate_and_write(dialog, c.rotor, c.p, c.i);
        });
        EXPECT_EQ(rig.cell_accesses(), Strings{});
        ASSERT_EQ(rig.message_texts(), Strings{c.message});
        EXPECT_EQ(rig.desktop.messages()[0].caption, "Error!");
        EXPECT_EQ(rig.desktop.messages()[0].owner, nullptr);
    }
    EXPECT_EQ(lowest_governor_frequency_hz(8), 3);
    EXPECT_EQ(lowest_governor_frequency_hz(16), 6);
}

// A Read that fails after a good one leaves Write enabled over blanked fields: the frequency
// field then holds no number, and Write refuses it.
TEST(GovernorDialog, WriteAfterAFailedReadRefusesTheBlankFrequency) {
    MainWindowRig rig(governor_controller(16, 386));
    rig.read_ok();
    const GovernorView view = run_dialog(rig, [&](headless::HeadlessForm& dialog) {
        read(dialog);
        rig.sim.controller().config().device_code = 0x00;
        read(dialog);
        rig.sim.controller().clear_command_log();
        dialog.click(ids::kGovernorWrite);
    });
    EXPECT_TRUE(view.write_enabled);
    EXPECT_EQ(rig.message_texts(),
              (Strings{"Keine Verbindung!", "Keine Verbindung!", "min. 6 Hz"}));
    EXPECT_EQ(rig.cell_accesses(), Strings{});
}

TEST(GovernorDialog, FailedWriteIsToldTwiceAndEndsTheWrite) {
    sim::ControllerConfig controller = governor_controller(16, 386);
    controller.faults.stuck_cell = 28;
    MainWindowRig rig(controller);
    rig.read_ok();
    run_dialog(rig, [&](headless::HeadlessForm& dialog) {
        read(dialog);
        rig.sim.controller().clear_command_log();
        calculate_and_write(dialog, "60000", "5", "3");
    });
    EXPECT_EQ(rig.message_texts(), (Strings{"Schreibfehler!", "Schreibfehler!"}));
    // 326947 / 1000 - 22 = 304: the high byte goes in, the low byte does not take.
    EXPECT_EQ(rig.cell_accesses(), (Strings{"write 1B 01", "write 1C 30"}));
}

// What Write leaves in GovernorSetting is what the main form's Write sends.
TEST(GovernorDialog, MainWriteSendsTheWordWrittenHere) {
    MainWindowRig rig(governor_controller(8, 199));
    rig.read_ok();
    run_dialog(rig, [&](headless::HeadlessForm& dialog) {
        read(dialog);
        calculate_and_write(dialog, "60000", "5", "3");
    });
    EXPECT_EQ(rig.state.governor.high_byte, 0);
    EXPECT_EQ(rig.state.governor.low_byte, 155);
    EXPECT_EQ(rig.state.governor.check_value, 1000);
    // Someone else changes the cells; the main form's Write puts this word back.
    rig.sim.controller().set_cell(27, 0x12);
    rig.sim.controller().set_cell(28, 0x34);
    rig.form.click(ids::kWriteButton);
    EXPECT_EQ(rig.sim.controller().cell(27), 0);
    EXPECT_EQ(rig.sim.controller().cell(28), 155);
}

TEST(GovernorDialog, CalculateFromTheDesiredRotorSpeed) {
    struct Case {
        const char* rotor;
        Strings speeds;  // 1212, 1215, 1219, 1218
    };
    const Case cases[] = {
        {"50", {"  10", " 600", " 100", "50"}},
        {"", {"   0", "   0", "   0", ""}},  // no number counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotor);
        MainWindowRig rig(governor_controller(16, 386));
        rig.write_motor_values("12", "2.00");
        rig.read_ok();
        const GovernorView view = run_dialog(rig, [&](headless::HeadlessForm& dialog) {
            read(dialog);
            dialog.type_text(ids::kRotorSpeedField, c.rotor);
            dialog.click(ids::kCalculateButton);
        });
        EXPECT_EQ(view.speeds, c.speeds);
    }
}

TEST(GovernorDialog, RefusalsBeforeTheDialogAndOfTheRead) {
    {
        MainWindowRig rig(governor_controller(16, 386));
        rig.form.click(ids::kGovernorSettingsButton);
        EXPECT_EQ(rig.message_texts(), Strings{"Zuerst Werte einlesen!"});
        EXPECT_TRUE(rig.desktop.dialogs_run().empty());
    }
    MainWindowRig rig(governor_controller(16, 386));
    rig.read_ok();
    rig.sim.controller().set_cell(12, 0xFF);  // no longer set up with the transmitter
    rig.form.set_item_text(ids::kMaxFrequencyField, "1234");
    const GovernorView view = run_dialog(rig, read);
    EXPECT_EQ(rig.message_texts(), Strings{"Erst nach Setup mit Fernsteuerung verfügbar!"});
    EXPECT_EQ(rig.desktop.messages()[0].caption, "ERROR!");
    EXPECT_EQ(view.speeds, (Strings{"  ", "  ", "  ", "  "}));
    EXPECT_FALSE(view.write_enabled);
    EXPECT_EQ(rig.form.item_text(ids::kMaxFrequencyField), "   ");
}

TEST(GovernorDialog, ReadWithoutConnectionSaysSo) {
    MainWindowRig rig(governor_controller(16, 386));
    rig.read_ok();
    rig.sim.controller().config().device_code = 0x00;
    const GovernorView view = run_dialog(rig, read);
    EXPECT_EQ(rig.message_texts(), (Strings{"Keine Verbindung!", "Keine Verbindung!"}));
    EXPECT_FALSE(view.write_enabled);
}

}  // namespace
}  // namespace vl::test
