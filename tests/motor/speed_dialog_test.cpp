// The measurement dialog through the main window's menu command 1238 against the simulated
// controller: every refusal before the dialog opens, in its order, and a whole run of the
// motor from the dialog's button.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "motor/speed_measurement.h"
#include "motor_rig.h"

namespace vl::test {
namespace {

using Strings = std::vector<std::string>;

// Takes the configuration by value, so the caller's copy stays as it was and several cases can
// start from the same one. The version lies high byte first: 0x1011 puts 0x10 into cell 32 and
// 0x11 into cell 33.
sim::ControllerConfig with_version(sim::ControllerConfig config, uint16_t version) {
    config.eeprom[32] = static_cast<uint8_t>(version >> 8);
    config.eeprom[33] = static_cast<uint8_t>(version & 0xFF);
    return config;
}

TEST(SpeedDialog, RefusalsBeforeTheDialogOpens) {
    // 0xFD has bit 1 clear. The last case uses 0xFF, where bit 1 is set, and is refused for that
    // alone.
    const sim::ControllerConfig locked = sim::presets::with_lock_byte(0xFD);
    struct Case {
        const char* name;
        sim::ControllerConfig controller;
        sim::Wiring wiring;
        bool read_first;
        // Changes the simulated hardware between a successful read and the menu command, so that
        // the read passes and only the command meets the changed state.
        std::function<void(MainWindowRig&)> after_read;
        std::string message;
        std::string caption;
        bool owned_by_main_window;
        bool status_tidied;  // the StatusField ends blank and disabled
        bool opens;
    };
    // A callable that does nothing, because calling an empty std::function would throw.
    const auto nothing = [](MainWindowRig&) {};
    // The versions 0x1010 and 0x1011 stand on either side of the limit: the first is refused, the
    // second is the one case that opens the dialog.
    const Case cases[] = {
        {"values not read", locked, sim::Wiring::SpiAdapter, false, nothing,
         "Zuerst Werte einlesen!", "Error!", false, false, false},
        {"version 0x1010", with_version(locked, 0x1010), sim::Wiring::SpiAdapter, true, nothing,
         "Verfügbar ab V10.11", "Error!", false, false, false},
        {"version 0x1011", with_version(locked, 0x1011), sim::Wiring::SpiAdapter, true, nothing, "",
         "", false, false, true},
        {"UART link", locked, sim::Wiring::UartLink, true, nothing,
         "nur verfügbar über SPI-Schnittstelle", "Error!", false, false, false},
        {"another device", locked, sim::Wiring::SpiAdapter, true,
         [](MainWindowRig& rig) { rig.sim.controller().config().device_code = 0xFB; },
         "angeschlossenes Gerät ist kein Varlo-Tork4!", "ERROR!", false, true, false},
        {"adapter missing", locked, sim::Wiring::SpiAdapter, true,
         [](MainWindowRig& rig) { rig.sim.options().adapter_present = false; },
         "No Adaptor found at COM1\n", "Error", true, true, false},
        {"no answer", locked, sim::Wiring::SpiAdapter, true,
         [](MainWindowRig& rig) { rig.sim.controller().config().device_code = 0x00; },
         "Keine Verbindung!", "Error", true, true, false},
        {"test program allowed", sim::presets::with_lock_byte(0xFF), sim::Wiring::SpiAdapter, true,
         nothing, "nur mögl. wenn Testprogramm gesperrt", "Error!", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowRig rig(c.controller, c.wiring);
        if (c.read_first) {
            // Also replaces the desktop with a fresh one, so the messages and dialogs checked
            // below come from the menu command alone.
            rig.read_ok();
        }
        c.after_read(rig);
        rig.form.choose_menu(ids::kMenuSpeedMeasurement);
        EXPECT_EQ(rig.desktop.dialogs_run().size(), c.opens ? 1u : 0u);
        if (c.message.empty()) {
            EXPECT_TRUE(rig.desktop.messages().empty());
            continue;
        }
        // Fatal on a mismatch, since the lines below index the first message; it ends the whole
        // test, later cases included.
        ASSERT_EQ(rig.message_texts(), Strings{c.message});
        EXPECT_EQ(rig.desktop.messages()[0].caption, c.caption);
        EXPECT_EQ(rig.desktop.messages()[0].owner == &rig.form, c.owned_by_main_window);
        if (c.status_tidied) {
            std::string status = rig.form.item_text(ids::kStatusField);
            // An empty text passes as well as one made of spaces.
            EXPECT_EQ(status.find_first_not_of(' '), std::string::npos) << status;
            EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
        }
    }
}

TEST(SpeedDialog, ReleaseMotorRunsAMeasurementAndEndCloses) {
    sim::ControllerConfig controller = sim::presets::with_lock_byte(0xFD);
    // The first pulse comes 1000 ms after the release, then 100 Hz lasts for 4100 ms: 100 * 4.1 =
    // 410 pulses, the number checked at the end.
    controller.motor = {1000 * kNsPerMs, {{100.0, 4100 * kNsPerMs}}, 0.5};
    MainWindowRig rig(controller);
    rig.write_motor_values("14", "4.00");
    rig.read_ok();
    std::vector<bool> buttons_after;
    std::string label_after;
    int beeps_after = 0;
    // Queued before the menu command, which runs it while the dialog is open. The results go into
    // locals captured by reference, to be compared once the command has returned.
    rig.desktop.queue_dialog_script(ids::kSpeedDialog, [&](headless::HeadlessForm& dialog) {
        // The whole run takes place within this click, so the lines after it already see the state
        // the measurement left.
        dialog.click(ids::kReleaseMotorButton);
        // The order here is the order of the three flags compared below.
        for (const int id : {ids::kReleaseMotorButton, ids::kOk, ids::kSaveMotorValuesButton}) {
            buttons_after.push_back(dialog.is_enabled(id));
        }
        label_after = dialog.item_text(ids::kSpeedRotorLabel);
        beeps_after = rig.desktop.beep_count();
        EXPECT_EQ(dialog.item_text(ids::kElectricalSpeedField), " ");
        dialog.click(ids::kOk);
        EXPECT_TRUE(dialog.ended());
    });
    rig.form.choose_menu(ids::kMenuSpeedMeasurement);
    EXPECT_TRUE(rig.desktop.messages().empty());
    EXPECT_EQ(buttons_after, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(label_after, "Prop-Drehzahl,  U/min");
    EXPECT_EQ(beeps_after, 1);
    // 100 Hz for two whole windows and a little more: about 410 pulses, then held in reset.
    EXPECT_NEAR(static_cast<double>(rig.sim.controller().motor().pulses()), 410.0, 1.0);
    EXPECT_FALSE(rig.sim.controller().running());
    EXPECT_FALSE(rig.state.job_running);
}

}  // namespace
}  // namespace vl::test
