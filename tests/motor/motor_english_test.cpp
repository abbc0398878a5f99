// The motor speed tools in English: the governor dialog, the motor values and the speed
// measurement through the main window against the simulated controller, and a run with its
// plot and its file. What the user is shown speaks English; every number, unit and separator
// stays as the German run shows it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "motor/speed_log.h"
#include "motor/speed_measurement.h"
#include "motor/speed_recorder.h"
#include "motor_rig.h"
#include "resources/texts.h"
#include "tests/support/german_text.h"

namespace vl::test {
namespace {

using Strings = std::vector<std::string>;
using Script = std::function<void(headless::HeadlessForm&)>;
using Change = std::function<void(sim::SimController&)>;

// Every box as "caption: text", with " | detail" where it has one.
Strings boxes_of(const headless::ScriptedDesktop& desktop) {
    Strings boxes;
    for (const auto& box : desktop.messages()) {
        // The caption is part of the compared string, so a box headed "ERROR!" does not match an
        // expected "Error!". A box without a detail ends after its text, as in "Error!: min. 6
        // Hz".
        boxes.push_back(box.caption + ": " + box.text +
                        (box.detail.empty() ? "" : " | " + box.detail));
    }
    return boxes;
}

// The configuration comes by value, so a preset passed in stays as it was. The cells hold the word
// high byte first: 0x01 and 0x82 make 386, and 326947 / (386 + 22) gives the 801 Hz.
sim::ControllerConfig governor_controller(sim::ControllerConfig config) {
    config.eeprom[27] = 0x01;  // the word 386: 801 Hz at 16 MHz
    config.eeprom[28] = 0x82;
    return config;
}

// The governor dialog opened with button 1210 after a Read and a change of the controller, the
// script run in it.
Strings in_governor_dialog(
    sim::ControllerConfig controller, const Script& script,
    const Change& change = [](sim::SimController&) {}) {
    MainWindowRig rig(governor_controller(std::move(controller)));
    // The Read has to come first, because button 1210 refuses to open the dialog until values have
    // been read.
    rig.read_ok();
    // The change comes after the main form's Read, so that Read still meets a working controller
    // and the fault is first met in the dialog.
    change(rig.sim.controller());
    // The script is queued before the click that opens the dialog. It ends with OK, so a flow's
    // script only has to cause the refusal.
    rig.desktop.queue_dialog_script(ids::kGovernorDialog, [&](headless::HeadlessForm& dialog) {
        script(dialog);
        dialog.click(ids::kOk);
    });
    rig.form.click(ids::kGovernorSettingsButton);
    return boxes_of(rig.desktop);
}

void read_then_write_rotor_speed(headless::HeadlessForm& dialog, const std::string& rotor) {
    dialog.click(ids::kGovernorRead);
    dialog.type_text(ids::kRotorSpeedField, rotor);
    dialog.click(ids::kCalculateButton);
    dialog.click(ids::kGovernorWrite);
}

// Menu command 1238 after a Read, with the controller changed by the test before it.
Strings opening_speed_measurement(sim::ControllerConfig controller, sim::Wiring wiring,
                                  const Change& change) {
    MainWindowRig rig(std::move(controller), wiring);
    rig.read_ok();
    change(rig.sim.controller());
    rig.form.choose_menu(ids::kMenuSpeedMeasurement);
    // A refused menu command must not open any dialog, so this helper suits only flows that end in
    // a refusal.
    EXPECT_TRUE(rig.desktop.dialogs_run().empty());
    return boxes_of(rig.desktop);
}

// Cell 32 takes the high byte and cell 33 the low byte, so 0x1010 is stored as 0x10, 0x10, one
// below the 0x1011 that the message calls V10.11.
sim::ControllerConfig with_version(sim::ControllerConfig config, uint16_t version) {
    config.eeprom[32] = static_cast<uint8_t>(version >> 8);
    config.eeprom[33] = static_cast<uint8_t>(version & 0xFF);
    return config;
}

// Each run builds its own rig and returns its boxes in the order shown. It can therefore be called
// twice, once per language, without the first call affecting the second.
struct Flow {
    const char* name;
    std::function<Strings()> run;
    Strings english;
};

TEST(MotorToolsInEnglish, EveryRefusalIsToldInEnglish) {
    // The measurement flows start from this lock byte, so that each is refused for the reason it
    // names. With 0xFF instead, the refusal about the test program appears.
    const sim::ControllerConfig locked = sim::presets::with_lock_byte(0xFD);
    const auto unchanged = [](sim::SimController&) {};
    const Flow flows[] = {
        {"governor before a Read",
         [] {
             MainWindowRig rig(sim::presets::full_featured());
             rig.form.click(ids::kGovernorSettingsButton);
             return boxes_of(rig.desktop);
         },
         {"Error!: Read the values first!"}},
        {"governor Read without a connection",
         [] {
             return in_governor_dialog(
                 sim::presets::full_featured(),
                 [](headless::HeadlessForm& dialog) { dialog.click(ids::kGovernorRead); },
                 [](sim::SimController& controller) { controller.config().device_code = 0x00; });
         },
         {"ERROR!: No connection!", "ERROR!: No connection!"}},
        {"governor frequency too low",
         [] {
             return in_governor_dialog(sim::presets::full_featured(),
                                       [](headless::HeadlessForm& dialog) {
                                           // 300 rpm are 5 Hz, and 326947 / 5 - 22 = 65367, or
                                           // 0xFF57. That fits into two bytes but would read back
                                           // as "governor off", so 6 Hz is the lowest frequency
                                           // taken at 16 MHz.
                                           read_then_write_rotor_speed(dialog, "300");
                                       });
         },
         {"Error!: min. 6 Hz"}},
        {"governor write not taken",
         [] {
             sim::ControllerConfig controller = sim::presets::full_featured();
             // Cell 28 holds the low byte of the word. 60000 rpm give 1000 Hz and the word 304,
             // bytes 01 30, so the low byte has to change from 82 and the stuck cell shows.
             controller.faults.stuck_cell = 28;
             return in_governor_dialog(controller, [](headless::HeadlessForm& dialog) {
                 read_then_write_rotor_speed(dialog, "60000");
             });
         },
         {"Error!: Write error!", "Error!: Write error!"}},
        {"pole counts refused",
         [] {
             return in_governor_dialog(sim::presets::full_featured(),
                                       [](headless::HeadlessForm& dialog) {
                                           // One value for each refusal, in the order of the
                                           // expected boxes: 99 is odd, 100 has three digits, and
                                           // 0 is even and short enough but still not allowed.
                                           for (const char* pole : {"99", "100", "0"}) {
                                               dialog.type_text(ids::kPoleCountField, pole);
                                               dialog.click(ids::kSaveMotorValuesButton);
                                           }
                                       });
         },
         {"Error!: Pole count: even values only!", "Error!: Pole count: 2 digits at most!",
          "Error!: Pole count: value not allowed!"}},
        {"measurement on an old controller",
         [&] {
             return opening_speed_measurement(with_version(locked, 0x1010), sim::Wiring::SpiAdapter,
                                              unchanged);
         },
         {"Error!: Available from V10.11 on"}},
        {"measurement over the UART link",
         [&] { return opening_speed_measurement(locked, sim::Wiring::UartLink, unchanged); },
         {"Error!: only available over the SPI interface"}},
        {"measurement on another device",
         [&] {
             // The code changes only after the main form's Read, so the refusal shows that the
             // menu command asks the device again.
             return opening_speed_measurement(
                 locked, sim::Wiring::SpiAdapter,
                 [](sim::SimController& controller) { controller.config().device_code = 0xFB; });
         },
         {"ERROR!: The connected device is not a Varlo-Tork4!"}},
        {"measurement without an answer",
         [&] {
             // Device code 0x00 counts as no answer, while 0xFB above counts as a different
             // device. The caption here is "Error" without an exclamation mark, and the expected
             // string depends on it.
             return opening_speed_measurement(
                 locked, sim::Wiring::SpiAdapter,
                 [](sim::SimController& controller) { controller.config().device_code = 0x00; });
         },
         {"Error: No connection!"}},
        {"measurement with the test program allowed",
         [&] {
             return opening_speed_measurement(sim::presets::with_lock_byte(0xFF),
                                              sim::Wiring::SpiAdapter, unchanged);
         },
         {"Error!: only possible with the test program locked"}},
        {"release without the adapter",
         [] {
             MotorRig rig(motor_controller({}));
             // This flow calls the measurement directly instead of through the menu, so it gets
             // past the opening checks and meets the missing adapter in the run itself.
             rig.sim.options().adapter_present = false;
             RecordingDialog dialog(ids::kSpeedDialog, rig.sim);
             run_speed_measurement(rig.state, dialog);
             return boxes_of(rig.desktop);
         },
         {"Error!: adapter?"}},
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        const Strings german = flow.run();
        // The German run has to come before this line. The scope ends with each pass of the loop,
        // which puts German back for the next flow's first run.
        LanguageScope english(Language::English);
        const Strings shown = flow.run();
        EXPECT_EQ(shown, flow.english);
        // Equal counts show that the language changes the wording, not how many boxes appear.
        EXPECT_EQ(shown.size(), german.size());
        for (const std::string& box : shown) {
            EXPECT_EQ(german_in(box), "") << box;
        }
    }
    EXPECT_EQ(current_language(), Language::German);
}

// A run of a motor that starts after 1.5 s and turns at 50 Hz for 5 s, recorded for the plot.
TEST(MotorToolsInEnglish, ARunIsShownAndPlottedInEnglish) {
    LanguageScope english(Language::English);
    MotorRig rig(motor_controller({1500 * kNsPerMs, {{50.0, 5 * kNsPerSecond}}, 0.5}));
    rig.state.motor = {14, 4.0f};
    RecordingDialog dialog(ids::kSpeedDialog, rig.sim);
    SpeedRecorder recorder;
    recorder.start_run(dialog, rig.state.motor);
    // The pointer is taken before the run and read again after it, so the first summary check sees
    // the empty plot and the later ones the finished one.
    const PlotData* plot = dialog.plot(ids::kSpeedPlot);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->summary, "No measured values");
    run_speed_measurement(rig.state, dialog, &recorder);
    recorder.end_run(dialog);

    // The label over field 1218 while the motor is awaited, then as the template names it.
    EXPECT_EQ(dialog.texts_of(ids::kSpeedRotorLabel), (Strings{"s left", "Prop revs, rpm"}));
    EXPECT_EQ(plot->x_title, "Time, s");
    EXPECT_EQ(plot->y_title, "Speed, RPM");
    ASSERT_EQ(plot->curves.size(), 2u);
    EXPECT_EQ(plot->curves[0].name, "Prop speed");
    EXPECT_EQ(plot->curves[1].name, "Motor speed");
    // 100 pulses a window with 14 poles and ratio 4: motor 428, propeller 107.
    const std::vector<SpeedWindow>& windows = recorder.log().windows;
    // The checks below index the first window and take the last, so the test stops here if the run
    // recorded too few.
    ASSERT_GE(windows.size(), 2u);
    // 50 Hz are 3000 rpm electrically; divided by 7 pole pairs that is 428.57, cut to 428, and a
    // quarter of it is cut to 107.
    EXPECT_EQ(windows[0].speeds.motor_rpm, 428);
    EXPECT_EQ(windows[0].speeds.rotor_rpm, 107);
    const SpeedWindow& last = windows.back();
    // The expected text is built from the last recorded window, so the test does not fix how long
    // the run lasts. Milliseconds are rounded to the nearest second: 3600 gives 4, 3400 gives 3.
    EXPECT_EQ(plot->summary, "After " + std::to_string((last.elapsed_ms + 500) / 1000) +
                                 " s: prop speed " + std::to_string(last.speeds.rotor_rpm) +
                                 " RPM, motor speed " + std::to_string(last.speeds.motor_rpm) +
                                 " RPM");
    EXPECT_TRUE(rig.desktop.messages().empty());
}

// The CSV file: the header row in the language of the run, every line of numbers as German
// spreadsheets read them in both.
TEST(MotorToolsInEnglish, TheCsvHeaderIsEnglishAndTheNumbersStay) {
    // The second window has 1470 rpm beside 24 Hz, not 24 * 60 = 1440, so the file must carry the
    // logged numbers and not recompute them. 4001 ms also checks that the zeros after the comma
    // are kept.
    const SpeedLog log{{14, 3.5f},
                       {{2000, 100, {50, 3000, 428, 122}}, {4001, 49, {24, 1470, 210, 60}}}};
    const std::string german = speed_log_csv(log);
    std::string english;
    {
        LanguageScope scope(Language::English);
        english = speed_log_csv(log);
    }
    // Adding 1 keeps the line break with the header, so the rest starts at the first line of
    // numbers.
    const std::size_t german_header_end = german.find('\n') + 1;
    const std::size_t english_header_end = english.find('\n') + 1;
    EXPECT_EQ(english.substr(0, english_header_end),
              "Time, s;Pulses;elec. freq. motorphase, Hz;elec. freq. motorphase, RPM;"
              "Motor speed, RPM;Prop speed, RPM;Pole count;Gear ratio 1:\n");
    EXPECT_EQ(english.substr(english_header_end), german.substr(german_header_end));
    EXPECT_EQ(english.substr(english_header_end),
              "2,000;100;50;3000;428;122;14;3,50\n"
              "4,001;49;24;1470;210;60;14;3,50\n");
}

// Saving a run: the chooser in English, and the box that tells why a name was not written.
TEST(MotorToolsInEnglish, SavingTheRunSpeaksEnglish) {
    LanguageScope english(Language::English);
    TempStartDirectory directory;
    // A folder already bearing the chosen name makes the second save fail.
    std::filesystem::create_directory(directory.path() / "folder.csv");
    const SpeedLog log{{14, 4.0f}, {{2000, 100, {50, 3000, 428, 107}}}};
    MotorRig rig(motor_controller({}));
    headless::HeadlessForm dialog(ids::kSpeedDialog);
    const std::string saved = (directory.path() / "run.csv").string();
    const std::string refused = (directory.path() / "folder.csv").string();
    for (const std::string& path : {saved, refused}) {
        rig.desktop.queue_file_choice(path);
        save_speed_log(rig.state, dialog, log);
    }
    ASSERT_EQ(rig.desktop.save_choices().size(), 2u);
    EXPECT_EQ(rig.desktop.save_choices()[0].title, "Save measurement");
    EXPECT_EQ(rig.desktop.save_choices()[0].filter_label, "CSV files (*.csv)");
    EXPECT_EQ(rig.desktop.save_choices()[0].filter_pattern, "*.csv");
    EXPECT_EQ(directory.read_file("run.csv"), speed_log_csv(log));
    // The comparison above would pass in either language, since both sides come from the same
    // function; this line pins the header to English.
    EXPECT_TRUE(directory.read_file("run.csv").starts_with("Time, s;Pulses;"));
    // Just one box for two saves: the successful one says nothing.
    EXPECT_EQ(boxes_of(rig.desktop),
              Strings{"Error!: Measurement not saved: " + refused +
                      " | There is no ordinary file under this name, but a link, a folder or a "
                      "device."});
}

}  // namespace
}  // namespace vl::test
