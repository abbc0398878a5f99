/*
 * Renders one SpeedLog in two forms, as CSV text and as plot data, without changing it. Both walk
 * the windows in their stored order and take the speeds as already computed, so file and plot
 * agree with each other. The CSV repeats the run's pole count and gear ratio on each window's
 * line; the plot leaves them out and adds a summary of the newest window.
 */
#include "motor/speed_log.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/decimal_text.h"
#include "core/filled_text.h"
#include "motor/motor_texts.h"

namespace vl {
namespace {

constexpr uint32_t kMsPerSecond = 1000;
// A German spreadsheet reads a semicolon as the field separator and a comma as the decimal sign
// (a point there groups thousands: "2.000" would read as 2000).
constexpr char kSeparator = ';';
constexpr char kDecimalSign = ',';

// std::to_chars ignores the locale, so no grouping signs get in. The buffer holds the longest
// 64-bit value (20 characters with its sign), hence no error check; no terminator is written, so
// the string is built from both ends.
std::string decimal(int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// Milliseconds as seconds with three decimals: "4,002".
std::string seconds_text(uint32_t ms) {
    // The remainder is at most 999, so the padding length cannot drop below zero. 4002 ms leaves
    // 2, padded to "002"; without the zeros it would read as 4,2 seconds.
    std::string fraction = decimal(ms % kMsPerSecond);
    fraction.insert(0, 3 - fraction.size(), '0');
    return decimal(ms / kMsPerSecond) + kDecimalSign + fraction;
}

// "%1.2f" with the decimal comma: "3,50".
std::string two_decimals_text(float value) {
    std::string text = format_two_decimals(value);
    std::replace(text.begin(), text.end(), '.', kDecimalSign);
    return text;
}

// An empty line means that no field came before, so the first field must not be empty or its
// separator would be missing. Fields are not quoted.
void append_field(std::string& line, std::string_view field) {
    if (!line.empty()) {
        line += kSeparator;
    }
    line += field;
}

double seconds(uint32_t ms) {
    return static_cast<double>(ms) / kMsPerSecond;
}

}  // namespace

std::string speed_log_csv(const SpeedLog& log) {
    std::string text;
    // The header can go straight into text because that is still empty here. The order of
    // kCsvColumns has to match the order of the fields appended below.
    for (const Text column : motor_texts::kCsvColumns) {
        append_field(text, column);
    }
    text += '\n';
    const std::string pole_count = decimal(log.motor.pole_count);
    const std::string gear_ratio = two_decimals_text(log.motor.gear_ratio);
    for (const SpeedWindow& window : log.windows) {
        // Built apart from text, which is no longer empty: appending there would start each line
        // with a separator.
        std::string line;
        append_field(line, seconds_text(window.elapsed_ms));
        append_field(line, decimal(window.pulses));
        append_field(line, decimal(window.speeds.electrical_hz));
        append_field(line, decimal(window.speeds.electrical_rpm));
        append_field(line, decimal(window.speeds.motor_rpm));
        append_field(line, decimal(window.speeds.rotor_rpm));
        append_field(line, pole_count);
        append_field(line, gear_ratio);
        text += line;
        text += '\n';
    }
    return text;
}

PlotData speed_plot(const SpeedLog& log) {
    PlotData plot;
    plot.x_title = motor_texts::kPlotTimeAxis;
    plot.y_title = motor_texts::kPlotSpeedAxis;
    PlotCurve propeller{std::string(motor_texts::kPlotPropellerCurve), {}};
    PlotCurve motor{std::string(motor_texts::kPlotMotorCurve), {}};
    // Both curves get a point per window at the same x, so they stay equally long.
    for (const SpeedWindow& window : log.windows) {
        const double x = seconds(window.elapsed_ms);
        propeller.points.push_back({x, static_cast<double>(window.speeds.rotor_rpm)});
        motor.points.push_back({x, static_cast<double>(window.speeds.motor_rpm)});
    }
    plot.curves = {std::move(propeller), std::move(motor)};
    // Returns before back(), which is undefined on an empty vector. The plot still has its axis
    // titles and two named curves without points.
    if (log.windows.empty()) {
        plot.summary = motor_texts::kPlotNoValues;
        return plot;
    }
    // Whole seconds are enough to tell windows 2 s apart when read out.
    const SpeedWindow& newest = log.windows.back();
    // Half a second is added so that the division rounds to the nearest second: 3999 and 4002 ms
    // both give 4.
    const uint32_t whole_seconds = (newest.elapsed_ms + kMsPerSecond / 2) / kMsPerSecond;
    plot.summary =
        filled_text(motor_texts::kPlotSummary, {{"seconds", decimal(whole_seconds)},
                                                {"prop_rpm", decimal(newest.speeds.rotor_rpm)},
                                                {"motor_rpm", decimal(newest.speeds.motor_rpm)}});
    return plot;
}

}  // namespace vl
