#include "motor/governor_dialog.h"

#include <string>

#include "controller/cell_addresses.h"
#include "controller/command_frame.h"
#include "controller/controller_identity.h"
#include "core/decimal_text.h"
#include "core/filled_text.h"
#include "core/message_box.h"
#include "line/timing.h"
#include "link/link_commands.h"
#include "motor/motor_texts.h"
#include "motor/motor_values.h"
#include "motor/speed_figures.h"
#include "resources/ids.h"

namespace vl {
namespace {

// The pause Read has always made between blanking its fields and connecting.
constexpr uint32_t kReadSettleMs = 100;
constexpr int kSpeedWidth = 4;            // "%4d"
constexpr int kPiWidth = 2;               // "%2d"
constexpr std::size_t kPiTextLength = 2;  // P and I are parsed from two characters
constexpr int kSpeedFields[] = {ids::kMaxFrequencyField, ids::kElectricalSpeedField,
                                ids::kMotorSpeedField, ids::kRotorSpeedField};

// A value of the dialog refused.
void refuse_value(ProgramState& state, std::string_view text) {
    refuse(state, Failure::ValueRefused, text, motor_texts::kCaptionError);
}

void blank_speed_fields(DialogWindow& dialog) {
    for (const int field : kSpeedFields) {
        dialog.set_item_text(field, motor_texts::kTwoBlanks);
    }
    dialog.repaint();
}

void show_speeds(ProgramState& state, DialogWindow& dialog, int frequency_hz) {
    const SpeedFigures speeds = speeds_from_frequency(frequency_hz, state.motor);
    dialog.set_item_text(ids::kMaxFrequencyField,
                         format_padded_int(speeds.electrical_hz, kSpeedWidth));
    dialog.set_item_text(ids::kElectricalSpeedField,
                         format_padded_int(speeds.electrical_rpm, kSpeedWidth));
    dialog.set_item_text(ids::kMotorSpeedField, format_padded_int(speeds.motor_rpm, kSpeedWidth));
    dialog.set_item_text(ids::kRotorSpeedField, format_padded_int(speeds.rotor_rpm, kSpeedWidth));
}

uint16_t read_governor_word(ProgramState& state) {
    state.governor.high_byte = read_param_byte(state, addr::kGovernorWordHigh);
    state.governor.low_byte = read_param_byte(state, addr::kGovernorWordLow);
    return word_of(state.governor.high_byte, state.governor.low_byte);
}

void set_pi_enabled(DialogWindow& dialog, bool enabled) {
    dialog.set_enabled(ids::kGovernorPField, enabled);
    dialog.set_enabled(ids::kGovernorIField, enabled);
}

struct PiValues {
    int p = 0;
    int i = 0;
};

// P and I as the controller keeps them (I as 6 - I), or 3 and 3 when no governor values are
// present.
PiValues read_pi(ProgramState& state) {
    const int p = read_param_byte(state, addr::kGovernorP);
    const int i = kGovernorIBase - read_param_byte(state, addr::kGovernorIInverse);
    if (state.governor.check_value == 0) {
        return {kGovernorDefaultPi, kGovernorDefaultPi};
    }
    return {p, i};
}

void show_pi(DialogWindow& dialog, const PiValues& values) {
    dialog.set_item_text(ids::kGovernorIField, format_padded_int(values.i, kPiWidth));
    dialog.set_item_text(ids::kGovernorPField, format_padded_int(values.p, kPiWidth));
    set_pi_enabled(dialog, true);
}

std::optional<int32_t> field_number(const DialogWindow& dialog, int id, std::size_t width) {
    return parse_decimal_int(dialog.item_text(id).substr(0, kMotorFieldTextLength), width);
}

std::optional<int> value_in(const DialogWindow& dialog, int id, int lowest, int highest) {
    const std::optional<int32_t> value = field_number(dialog, id, kPiTextLength);
    if (!value || *value < lowest || *value > highest) {
        return std::nullopt;
    }
    return *value;
}

std::string frequency_too_low_text(uint8_t clock_mhz) {
    return filled_text(motor_texts::kFrequencyTooLow,
                       {{"hz", std::to_string(lowest_governor_frequency_hz(clock_mhz))}});
}

// The word of a typed frequency, or nothing when the frequency is refused (told).
std::optional<uint16_t> word_of_typed_frequency(ProgramState& state, const DialogWindow& dialog) {
    const std::optional<int32_t> frequency =
        field_number(dialog, ids::kMaxFrequencyField, kNumberFieldWidth);
    const uint8_t clock = state.identity.clock_mhz;
    if (!frequency) {
        refuse_value(state, frequency_too_low_text(clock));
        return std::nullopt;
    }
    state.governor.check_value = *frequency;
    if (*frequency > kMaxGovernorFrequencyHz) {
        refuse_value(state, motor_texts::kFrequencyTooHigh);
        return std::nullopt;
    }
    const std::optional<uint16_t> word = governor_word_from_frequency(*frequency, clock);
    if (!word || governor_is_off(*word)) {
        refuse_value(state, frequency_too_low_text(clock));
        return std::nullopt;
    }
    return word;
}

// A write that failed is told a second time, after write_param_byte_checked's own box.
bool written(ProgramState& state, uint8_t address, int value) {
    if (write_param_byte_checked(state, address, value) == 0) {
        return true;
    }
    refuse(state, Failure::WriteMismatch, kWriteError, kCaptionWriteError);
    return false;
}

}  // namespace

int lowest_governor_frequency_hz(uint8_t clock_mhz) {
    int frequency = 1;
    for (;; ++frequency) {
        const std::optional<uint16_t> word = governor_word_from_frequency(frequency, clock_mhz);
        if (word && !governor_is_off(*word)) {
            return frequency;
        }
    }
}

void open_governor_dialog(ProgramState& state, DialogWindow& main_window) {
    state.current_window = &main_window;
    if (!require_values_read(state)) {
        return;
    }
    main_window.set_item_text(ids::kMaxFrequencyField, motor_texts::kThreeBlanks);
    GovernorDialogHandler handler(state, main_window);
    state.desktop.run_dialog(ids::kGovernorDialog, &main_window, handler);
}

void read_governor(ProgramState& state, DialogWindow& dialog, DialogWindow& main_window) {
    show_motor_values(state, dialog);
    blank_speed_fields(dialog);
    wait_ms(state, kReadSettleMs);
    if (!connect_for_command(state, main_window)) {
        refuse(state, Failure::NoAnswer, kNoConnection, kCaptionErrorLoud);
        return;
    }
    const uint8_t marker = read_param_byte(state, addr::kSetupMarker);
    if (!replies_arrived(state)) {
        return;
    }
    if (marker != kSetupMarkerDone) {
        refuse(state, Failure::NotSetUp, kNotSetUp, kCaptionErrorLoud);
        return;
    }
    const uint16_t word = read_governor_word(state);
    int frequency = governor_frequency_hz(word, state.identity.clock_mhz);
    if (word > kUnsetGovernorWord) {
        frequency = 0;
        state.governor.check_value = 0;
    }
    const bool with_pi = governor_pi_available(state.identity.version_word);
    const std::optional<PiValues> pi = with_pi ? std::optional(read_pi(state)) : std::nullopt;
    if (!replies_arrived(state)) {
        return;
    }
    if (pi) {
        show_pi(dialog, *pi);
    } else {
        set_pi_enabled(dialog, false);
    }
    show_speeds(state, dialog, frequency);
    dialog.set_enabled(ids::kCalculateButton, true);
    dialog.set_enabled(ids::kGovernorWrite, true);
    dialog.set_enabled(ids::kRotorSpeedField, true);
    dialog.repaint();
    state.desktop.beep();
}

void write_governor(ProgramState& state, DialogWindow& dialog) {
    show_motor_values(state, dialog);
    state.current_window = &dialog;
    const std::optional<uint16_t> word = word_of_typed_frequency(state, dialog);
    if (!word) {
        return;
    }
    // P and I are checked before the first write, so that a refusal leaves the controller as
    // it was instead of half written.
    const bool with_pi = governor_pi_available(state.identity.version_word);
    std::optional<int> p;
    std::optional<int> i;
    if (with_pi) {
        p = value_in(dialog, ids::kGovernorPField, kGovernorPMin, kGovernorPMax);
        if (!p) {
            refuse_value(state, motor_texts::kPOutOfRange);
            return;
        }
        i = value_in(dialog, ids::kGovernorIField, kGovernorIMin, kGovernorIMax);
        if (!i) {
            refuse_value(state, motor_texts::kIOutOfRange);
            return;
        }
    }
    state.governor.high_byte = high_byte(*word);
    if (!written(state, addr::kGovernorWordHigh, state.governor.high_byte)) {
        return;
    }
    state.governor.low_byte = low_byte(*word);
    if (!written(state, addr::kGovernorWordLow, state.governor.low_byte)) {
        return;
    }
    if (with_pi && (!written(state, addr::kGovernorP, *p) ||
                    !written(state, addr::kGovernorIInverse, kGovernorIBase - *i))) {
        return;
    }
    blank_speed_fields(dialog);
    const uint8_t high = read_param_byte(state, addr::kGovernorWordHigh);
    const uint8_t low = read_param_byte(state, addr::kGovernorWordLow);
    const uint16_t read_back = word_of(high, low);
    if (!replies_arrived(state)) {
        return;
    }
    show_speeds(state, dialog, governor_frequency_hz(read_back, state.identity.clock_mhz));
    dialog.repaint();
    state.desktop.beep();
}

void GovernorDialogHandler::on_init(DialogWindow& window) {
    show_motor_values(state_, window);
}

void GovernorDialogHandler::on_command(DialogWindow& window, int command) {
    // A command without a row (a field) does nothing of its own.
    static_cast<void>(run_dialog_command(commands(), *this, window, command));
}

std::span<const DialogCommandRow<GovernorDialogHandler>> GovernorDialogHandler::commands() {
    static constexpr DialogCommandRow<GovernorDialogHandler> kRows[] = {
        {ids::kGovernorRead, &GovernorDialogHandler::read},
        {ids::kGovernorWrite, &GovernorDialogHandler::write},
        {ids::kCalculateButton, &GovernorDialogHandler::calculate},
        {ids::kSaveMotorValuesButton, &GovernorDialogHandler::save_values},
        {ids::kOk, &GovernorDialogHandler::end<ids::kOk>},
        {ids::kCancel, &GovernorDialogHandler::end<ids::kCancel>},
    };
    return kRows;
}

void GovernorDialogHandler::calculate(DialogWindow& window) {
    show_motor_values(state_, window);
    calculate_from_rotor_speed(state_, window);
    window.repaint();
}

}  // namespace vl
