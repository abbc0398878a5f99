#include "motor/motor_values.h"

#include <string>

#include "controller/settings_file.h"
#include "core/decimal_text.h"
#include "core/message_box.h"
#include "motor/motor_texts.h"
#include "motor/speed_figures.h"
#include "resources/ids.h"

namespace vl {
namespace {

constexpr int kPoleCountWidth = 2;  // "%2d", as the settings file keeps it
constexpr int kSpeedWidth = 4;      // "%4d"
// A ratio that is no ratio is shown as "%4d" of 1: three blanks and 1.
constexpr int kReplacedRatioWidth = 4;

std::string field_text(const DialogWindow& dialog, int id) {
    return dialog.item_text(id).substr(0, kMotorFieldTextLength);
}

}  // namespace

PoleCountCheck check_pole_count(std::optional<int32_t> pole_count) {
    const int32_t value = pole_count.value_or(0);
    if (value <= 0) {
        return PoleCountCheck::NotAllowed;
    }
    if (value % 2 != 0) {
        return PoleCountCheck::Odd;
    }
    if (value > kMaxPoleCount) {
        return PoleCountCheck::TooWide;
    }
    return PoleCountCheck::Accepted;
}

std::string_view pole_count_refusal_text(PoleCountCheck check) {
    switch (check) {
        case PoleCountCheck::NotAllowed:
            return motor_texts::kPoleCountNotAllowed;
        case PoleCountCheck::Odd:
            return motor_texts::kPoleCountOdd;
        case PoleCountCheck::TooWide:
            return motor_texts::kPoleCountTooWide;
        case PoleCountCheck::Accepted:
            break;
    }
    return {};
}

std::optional<float> gear_ratio_from_text(std::string_view field_text) {
    std::string text(field_text.substr(0, kMotorFieldTextLength));
    if (const std::size_t comma = text.find(','); comma != std::string::npos) {
        text[comma] = '.';
    }
    // parse_decimal_float gives nothing for an infinite or NaN text as for no number.
    const std::optional<float> ratio = parse_decimal_float(text);
    if (!ratio || *ratio == 0.0f) {
        return std::nullopt;
    }
    return ratio;
}

void show_motor_values(ProgramState& state, DialogWindow& dialog) {
    // A file that cannot be opened has been told; the values in effect are shown.
    static_cast<void>(load_motor_values(state));
    dialog.set_item_text(ids::kPoleCountField,
                         format_padded_int(state.motor.pole_count, kPoleCountWidth));
    dialog.set_item_text(ids::kGearRatioField, format_two_decimals(state.motor.gear_ratio));
    dialog.repaint();
}

void save_motor_values(ProgramState& state, DialogWindow& dialog) {
    const std::optional<int32_t> pole_count =
        parse_decimal_int(field_text(dialog, ids::kPoleCountField));
    const PoleCountCheck check = check_pole_count(pole_count);
    if (check != PoleCountCheck::Accepted) {
        show_failure_box(state, Failure::ValueRefused, nullptr, pole_count_refusal_text(check),
                         motor_texts::kCaptionError);
        return;
    }
    state.motor.pole_count = *pole_count;
    SettingsFile file = open_settings_file(state);
    if (!file) {
        record_failure(state, Failure::NotSaved);  // beside the settings file's box
        return;
    }
    if (write_pole_count(state, file.get(), state.motor.pole_count) != 0) {
        return;
    }
    const std::optional<float> ratio =
        gear_ratio_from_text(field_text(dialog, ids::kGearRatioField));
    state.motor.gear_ratio = ratio.value_or(kDefaultGearRatio);
    if (!ratio) {
        dialog.set_item_text(
            ids::kGearRatioField,
            format_padded_int(static_cast<int>(kDefaultGearRatio), kReplacedRatioWidth));
        dialog.repaint();
    }
    write_gear_ratio(file.get(), state.motor.gear_ratio);
}

void calculate_from_rotor_speed(ProgramState& state, DialogWindow& dialog) {
    const int32_t rotor_rpm =
        parse_decimal_int(field_text(dialog, ids::kRotorSpeedField)).value_or(0);
    const SpeedFigures speeds = speeds_from_rotor_speed(rotor_rpm, state.motor);
    dialog.set_item_text(ids::kMotorSpeedField, format_padded_int(speeds.motor_rpm, kSpeedWidth));
    dialog.set_item_text(ids::kElectricalSpeedField,
                         format_padded_int(speeds.electrical_rpm, kSpeedWidth));
    dialog.set_item_text(ids::kMaxFrequencyField,
                         format_padded_int(speeds.electrical_hz, kSpeedWidth));
}

}  // namespace vl
