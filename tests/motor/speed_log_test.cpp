// The measurement's record of a run: the windows a simulated motor gives (the dialog's own
// values, one per window), the CSV text of a known run, the plot and the save button through
// the dialog, and saving into a name the program must not write through.

#include "motor/speed_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/decimal_text.h"
#include "motor/speed_measurement.h"
#include "motor/speed_recorder.h"
#include "motor_rig.h"
#include "resources/ids.h"

namespace vl::test {
namespace {

using Strings = std::vector<std::string>;

// The texts a field showed per window: the last `count` before the final blank.
Strings window_texts(const RecordingDialog& dialog, int id, std::size_t count) {
    Strings texts = dialog.texts_of(id);
    EXPECT_GE(texts.size(), count + 1) << id;
    if (texts.size() < count + 1) {
        return {};
    }
    return Strings(texts.end() - 1 - static_cast<std::ptrdiff_t>(count), texts.end() - 1);
}

TEST(SpeedLog, MotorThatSpeedsUpHoldsAndStopsGivesTheDialogsValuesPerWindow) {
    // From 1.5 s after the release: 30 Hz, 60 Hz, then 90 Hz held for 6 s, then it stands.
    MotorRig rig(motor_controller(
        {1500 * kNsPerMs,
         {{30.0, 2 * kNsPerSecond}, {60.0, 2 * kNsPerSecond}, {90.0, 6 * kNsPerSecond}},
         0.5}));
    rig.state.motor = {14, 4.0f};
    RecordingDialog dialog(ids::kSpeedDialog, rig.sim);
    SpeedRecorder recorder;
    recorder.start_run(dialog, rig.state.motor);
    run_speed_measurement(rig.state, dialog, &recorder);
    recorder.end_run(dialog);

    const SpeedLog& log = recorder.log();
    EXPECT_EQ(log.motor.pole_count, 14);
    EXPECT_EQ(log.motor.gear_ratio, 4.0f);
    const std::size_t n = log.windows.size();
    ASSERT_GE(n, 4u);
    // Exactly the four fields of each window, in the dialog's formats.
    Strings hz, electrical, motor, propeller;
    for (const SpeedWindow& window : log.windows) {
        hz.push_back(format_padded_int(window.speeds.electrical_hz, 1));
        electrical.push_back(format_padded_int(window.speeds.electrical_rpm, 1));
        motor.push_back(format_padded_int(window.speeds.motor_rpm, 1));
        propeller.push_back(format_padded_int(window.speeds.rotor_rpm, 4));
        EXPECT_EQ(window.speeds.electrical_rpm, static_cast<int32_t>(window.pulses) * 30);
    }
    EXPECT_EQ(hz, window_texts(dialog, ids::kMaxFrequencyField, n));
    EXPECT_EQ(electrical, window_texts(dialog, ids::kElectricalSpeedField, n));
    EXPECT_EQ(motor, window_texts(dialog, ids::kMotorSpeedField, n));
    EXPECT_EQ(propeller, window_texts(dialog, ids::kRotorSpeedField, n));
    // No window beyond the ones shown: every speed field was set once per window and blanked.
    EXPECT_EQ(dialog.texts_of(ids::kElectricalSpeedField).size(), n + 1);
    // Speeding up, then held: whole windows at 90 Hz count 180 pulses.
    EXPECT_LT(log.windows[0].pulses, log.windows[1].pulses);
    EXPECT_LT(log.windows[1].pulses, log.windows[2].pulses);
    EXPECT_GE(std::count_if(log.windows.begin(), log.windows.end(),
                            [](const SpeedWindow& w) { return w.pulses == 180; }),
              2);
    // Back-to-back windows of 2000 ms from the start of the first.
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const double expected_ms = 2000.0 * static_cast<double>(i + 1);
        EXPECT_NEAR(static_cast<double>(log.windows[i].elapsed_ms), expected_ms, 2.0 * (i + 1));
    }

    // The plot: its start, then one update per window; propeller and motor speed over seconds.
    EXPECT_EQ(dialog.plot_update_count(ids::kSpeedPlot), static_cast<int>(n) + 1);
    const PlotData* plot = dialog.plot(ids::kSpeedPlot);
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->curves.size(), 2u);
    EXPECT_EQ(plot->curves[0].name, "Prop-Drehzahl");
    EXPECT_EQ(plot->curves[1].name, "Motor-Drehzahl");
    EXPECT_EQ(plot->x_title, "Zeit, s");
    EXPECT_EQ(plot->y_title, "Drehzahl, U/min");
    ASSERT_EQ(plot->curves[0].points.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        const double seconds = log.windows[i].elapsed_ms / 1000.0;
        EXPECT_EQ(plot->curves[0].points[i],
                  (PlotPoint{seconds, 1.0 * log.windows[i].speeds.rotor_rpm}));
        EXPECT_EQ(plot->curves[1].points[i],
                  (PlotPoint{seconds, 1.0 * log.windows[i].speeds.motor_rpm}));
    }
    EXPECT_EQ(plot->summary,
              "Nach " + std::to_string((log.windows.back().elapsed_ms + 500) / 1000) +
                  " s: Prop-Drehzahl " + std::to_string(log.windows.back().speeds.rotor_rpm) +
                  " U/min, Motor-Drehzahl " + std::to_string(log.windows.back().speeds.motor_rpm) +
                  " U/min");
    EXPECT_TRUE(dialog.is_enabled(ids::kSaveSpeedLogButton));
}

TEST(SpeedLog, CsvOfAKnownRun) {
    SpeedLog log;
    log.motor = {14, 3.5f};
    log.windows = {
        {2000, 100, {50, 3000, 428, 122}},
        {4001, 101, {50, 3030, 432, 123}},
        {10005, 1, {0, 30, 4, 1}},
        {123456, 49, {24, 1470, 210, 60}},
    };
    EXPECT_EQ(speed_log_csv(log),
              "Zeit, s;Impulse;el.Freq. Motorphase, Hz;el. Freq. Motorphase, U/min;"
              "Motor-Drehzahl, U/min;Prop-Drehzahl, U/min;Polzahl;Getriebe-Untersetzung 1:\n"
              "2,000;100;50;3000;428;122;14;3,50\n"
              "4,001;101;50;3030;432;123;14;3,50\n"
              "10,005;1;0;30;4;1;14;3,50\n"
              "123,456;49;24;1470;210;60;14;3,50\n");
    // A run without a window is the header alone; its plot says so.
    const SpeedLog empty{{2, 1.0f}, {}};
    EXPECT_EQ(speed_log_csv(empty),
              speed_log_csv(log).substr(0, speed_log_csv(log).find('\n') + 1));
    EXPECT_EQ(speed_plot(empty).summary, "Keine Messwerte");
    EXPECT_TRUE(speed_plot(empty).curves.at(0).points.empty());
}

// A cell as a German spreadsheet reads it: a point groups thousands and a comma is the decimal
// sign; nothing for a cell that is no number there (a header).
std::optional<double> german_number(std::string text) {
    std::erase(text, '.');
    std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty() || text.find_first_not_of("0123456789.-") != std::string::npos) {
        return std::nullopt;
    }
    return std::stod(text);
}

// Splits a CSV text into its lines' fields.
std::vector<Strings> csv_fields(const std::string& text) {
    std::vector<Strings> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        Strings fields;
        const std::string line = text.substr(start, end - start);
        for (std::size_t from = 0, to;; from = to + 1) {
            to = line.find(';', from);
            fields.push_back(line.substr(from, to == std::string::npos ? to : to - from));
            if (to == std::string::npos) {
                break;
            }
        }
        lines.push_back(fields);
    }
    return lines;
}

TEST(SpeedLog, GermanSpreadsheetReadsEveryNumberAsWritten) {
    SpeedLog log;
    log.motor = {14, 3.5f};
    log.windows = {{2000, 100, {50, 3000, 428, 122}}, {123456, 49, {24, 1470, 210, 60}}};
    const std::vector<Strings> lines = csv_fields(speed_log_csv(log));
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].size(), 8u);
    for (const std::string& title : lines[0]) {
        EXPECT_FALSE(german_number(title).has_value()) << title;
    }
    const std::vector<std::vector<double>> expected = {
        {2.0, 100, 50, 3000, 428, 122, 14, 3.5},
        {123.456, 49, 24, 1470, 210, 60, 14, 3.5},
    };
    for (std::size_t row = 0; row < expected.size(); ++row) {
        ASSERT_EQ(lines[row + 1].size(), expected[row].size());
        for (std::size_t column = 0; column < expected[row].size(); ++column) {
            EXPECT_EQ(german_number(lines[row + 1][column]), expected[row][column])
                << "row " << row + 1 << ", column " << column;
        }
    }
}

TEST(SpeedLog, DialogKeepsTheRunUntilTheNextReleaseAndSavesIt) {
    sim::ControllerConfig controller = sim::presets::with_lock_byte(0xFD);
    // 50 Hz for three windows, the third a little short.
    controller.motor = {1000 * kNsPerMs, {{50.0, 5900 * kNsPerMs}}, 0.5};
    MainWindowRig rig(controller);
    rig.write_motor_values("14", "4.00");
    rig.read_ok();
    const std::string path = (rig.directory.path() / "lauf.csv").string();
    rig.desktop.queue_file_choice(path);
    rig.desktop.queue_dialog_script(ids::kSpeedDialog, [&](headless::HeadlessForm& dialog) {
        const PlotData* plot = dialog.plot(ids::kSpeedPlot);
        ASSERT_NE(plot, nullptr);
        // Before any run: the axes and no values.
        EXPECT_EQ(plot->summary, "Keine Messwerte");
        EXPECT_FALSE(dialog.is_enabled(ids::kSaveSpeedLogButton));

        dialog.click(ids::kReleaseMotorButton);
        // Ended: the fields are blank, the plot keeps the run, which can be saved.
        EXPECT_EQ(dialog.item_text(ids::kRotorSpeedField), " ");
        ASSERT_EQ(plot->curves.at(0).points.size(), 3u);
        EXPECT_EQ(plot->curves[0].points[0].y, 107.0);  // 100 pulses, 14 poles, ratio 4
        EXPECT_TRUE(dialog.is_enabled(ids::kSaveSpeedLogButton));
        dialog.click(ids::kSaveSpeedLogButton);
        const std::vector<Strings> lines = csv_fields(rig.directory.read_file("lauf.csv"));
        ASSERT_EQ(lines.size(), 4u);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].size(), 8u);
            EXPECT_EQ(lines[i][5],
                      std::to_string(static_cast<int>(plot->curves[0].points[i - 1].y)));
            EXPECT_EQ(lines[i][6], "14");
            EXPECT_EQ(german_number(lines[i][7]), 4.0) << lines[i][7];
        }
        EXPECT_EQ(lines[1][1], "100");
        EXPECT_EQ(lines[1][5], "107");

        // The next release empties the plot; a motor that never starts leaves it empty and the
        // button disabled.
        rig.sim.controller().config().motor = {500 * kNsPerMs, {}, 0.5};
        dialog.click(ids::kReleaseMotorButton);
        EXPECT_TRUE(plot->curves.at(0).points.empty());
        EXPECT_TRUE(plot->curves.at(1).points.empty());
        EXPECT_EQ(plot->summary, "Keine Messwerte");
        EXPECT_FALSE(dialog.is_enabled(ids::kSaveSpeedLogButton));
        dialog.click(ids::kOk);
    });
    rig.form.choose_menu(ids::kMenuSpeedMeasurement);
    EXPECT_TRUE(rig.desktop.messages().empty());
    ASSERT_EQ(rig.desktop.save_choices().size(), 1u);
    EXPECT_EQ(rig.desktop.save_choices()[0].title, "Messung speichern");
    EXPECT_EQ(rig.desktop.save_choices()[0].filter_label, "CSV-Dateien (*.csv)");
    EXPECT_EQ(rig.desktop.save_choices()[0].filter_pattern, "*.csv");
}

TEST(SpeedLog, SavingTellsWhyAFileWasNotWritten) {
    TempStartDirectory directory;
    const std::filesystem::path& dir = directory.path();
    directory.write_file("other.csv", "keep me");
    std::filesystem::create_symlink(dir / "other.csv", dir / "link.csv");
    std::filesystem::create_directory(dir / "folder.csv");
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        std::string detail;  // "" for a file written without a box
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, ""},
        {"new file", (dir / "new.csv").string(), ""},
        {"link", (dir / "link.csv").string(),
         "Unter diesem Namen steht keine gewöhnliche Datei, sondern eine Verknüpfung, ein Ordner "
         "oder ein Gerät."},
        {"directory", (dir / "folder.csv").string(),
         "Unter diesem Namen steht keine gewöhnliche Datei, sondern eine Verknüpfung, ein Ordner "
         "oder ein Gerät."},
        {"missing directory", (dir / "none" / "x.csv").string(), std::strerror(ENOENT)},
    };
    const SpeedLog log{{14, 4.0f}, {{2000, 100, {50, 3000, 428, 107}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotorRig rig(motor_controller({}));
        headless::HeadlessForm dialog(ids::kSpeedDialog);
        rig.desktop.queue_file_choice(c.chosen);
        save_speed_log(rig.state, dialog, log);
        ASSERT_EQ(rig.desktop.save_choices().size(), 1u);
        if (c.detail.empty()) {
            EXPECT_TRUE(rig.desktop.messages().empty());
        } else {
            ASSERT_EQ(rig.desktop.messages().size(), 1u);
            EXPECT_EQ(rig.desktop.messages()[0].text, "Messung nicht gespeichert: " + *c.chosen);
            EXPECT_EQ(rig.desktop.messages()[0].caption, "Error!");
            EXPECT_EQ(rig.desktop.messages()[0].detail, c.detail);
            EXPECT_EQ(rig.desktop.messages()[0].owner, &dialog);
        }
    }
    EXPECT_EQ(directory.read_file("new.csv"), speed_log_csv(log));
    // The link and what it points to are as they were; nothing else was left in the directory.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.csv"));
    EXPECT_EQ(directory.read_file("other.csv"), "keep me");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"folder.csv", "link.csv", "new.csv", "other.csv"}));
}

}  // namespace
}  // namespace vl::test
