#include "params/read_parameters.h"

#include <array>
#include <span>
#include <string>

#include "controller/command_frame.h"
#include "controller/controller_identity.h"
#include "controller/unfinished_update.h"
#include "core/decimal_text.h"
#include "line/status_field.h"
#include "link/link_commands.h"
#include "params/cell_encodings.h"
#include "params/form_controls.h"
#include "resources/ids.h"

namespace vl {
namespace {

constexpr std::string_view kMaxFrequencyOff = "    ";  // four blanks

// Controls that every controller has; Read enables them before filling the form.
constexpr std::array kAlwaysEnabled{ids::kToleranceSmall,       ids::kToleranceMedium,
                                    ids::kToleranceHigh,        ids::kRpmControlCheck,
                                    ids::kControlSpeedField,    ids::kForwardReverseCheck,
                                    ids::kLogTransmitterField,  ids::kLogOvertempField,
                                    ids::kLogUndervoltageField, ids::kLogBlockedMotorField};

// Controls and menu commands that family 0x3000 controllers do not have.
constexpr std::array kReducedFamilyDisabled{
    ids::kOvertempCheck, ids::kUndervoltageReduce, ids::kUndervoltageSwitchOff,
    ids::kBrakeList,     ids::kLogOvertempField,   ids::kLogUndervoltageField};
constexpr std::array kReducedFamilyBlanked{ids::kLogOvertempField, ids::kLogUndervoltageField,
                                           ids::kLogBlockedMotorField};
constexpr std::array kReducedFamilyGreyed{ids::kMenuUpdate, ids::kMenuLockFunctions,
                                          ids::kMenuServicePage, ids::kMenuHelpFile};

uint16_t read_word(ProgramState& state, uint8_t high_address, uint8_t low_address) {
    const uint8_t high = read_param_byte(state, high_address);
    const uint8_t low = read_param_byte(state, low_address);
    return word_of(high, low);
}

// Unchecks the group, then checks the radio of the value, if there is one.
void check_radio_of(DialogWindow& form, std::span<const RadioCell> group, uint8_t value) {
    for (const RadioCell& choice : group) {
        form.set_checked(choice.radio, choice.value == value);
    }
}

// The cell-setting group keeps its marks for a value it does not know.
void show_cell_setting(DialogWindow& form, uint8_t value) {
    for (const RadioCell& choice : kCellSettingField.radios) {
        if (choice.value == value) {
            check_radio_of(form, kCellSettingField.radios, value);
            return;
        }
    }
}

void enable_common_controls(DialogWindow& form) {
    for (int id : kAlwaysEnabled) {
        form.set_enabled(id, true);
    }
}

// The marker, the unused cell 15 and the identity. False after a refusal, or when the
// controller stopped answering (a blank marker would otherwise read as "not set up").
bool controller_accepted(ProgramState& state, DialogWindow& form) {
    // The first read of the marker only wakes the controller's reply path; its byte is not used.
    static_cast<void>(read_param_byte(state, addr::kSetupMarker));
    const uint8_t marker = read_param_byte(state, addr::kSetupMarker);
    if (!replies_arrived(state)) {
        return false;
    }
    // A refusal at the marker or in the identity check leaves the form as it was.
    if (marker != kSetupMarkerDone) {
        fail_command(state, form, Failure::NotSetUp, kNotSetUp);
        return false;
    }
    static_cast<void>(read_param_byte(state, addr::kUnusedCell15));
    const IdentityCheck result = check_identity(state, form);
    if (!replies_arrived(state)) {
        return false;
    }
    if (result == IdentityCheck::Accepted) {
        return true;
    }
    if (result == IdentityCheck::Outdated) {
        state.identity.version_word = kVersionInvalid;
    }
    fail_command(state, form, identity_failure(result), identity_refusal_text(result));
    return false;
}

void show_pulses(ProgramState& state, DialogWindow& form) {
    for (std::size_t i = 0; i < kPulseFields.size(); ++i) {
        const PulseField& pulse = kPulseFields[i];
        const uint16_t word = read_word(state, pulse.high_address, pulse.low_address);
        form.set_item_text(pulse.field, pulse_text(pulse_ms_from_count(word) + pulse.offset_ms));
        state.pulse_words_read[i] = word;
    }
    state.loaded_pulses = {};  // the form now shows the controller's own values
}

void show_switching(ProgramState& state, DialogWindow& form) {
    const uint8_t type_bits = state.identity.type_bits;
    form.set_enabled(ids::kSwitching156Radio, has_type_bit(type_bits, kType156Khz));
    const SwitchingFrequency frequency =
        switching_frequency(read_param_byte(state, addr::kSwitchingCode), state.identity.clock_mhz);
    form.set_checked(ids::kSwitching78Radio, frequency == SwitchingFrequency::Khz7_8);
    form.set_checked(ids::kSwitching156Radio, frequency == SwitchingFrequency::Khz15_6);
}

void show_options(const ProgramState& state, DialogWindow& form, const OptionChoices& options) {
    const uint8_t type_bits = state.identity.type_bits;
    form.set_enabled(ids::kFreewheelCheck, has_type_bit(type_bits, kTypeFreewheel));
    form.set_checked(ids::kFreewheelCheck, options.freewheel);
    form.set_enabled(ids::kForwardReverseCheck, has_type_bit(type_bits, kTypeForwardReverse));
    form.set_checked(ids::kForwardReverseCheck, options.forward_reverse);
    form.set_checked(ids::kRpmLimitCheck, options.rpm_limit);
}

void show_blocked_motor(const ProgramState& state, DialogWindow& form,
                        const OptionChoices& options) {
    const bool offered = has_type_bit(state.identity.type_bits, kTypeBlockedMotor);
    form.set_enabled(ids::kBlockedMotorCheck, offered);
    form.set_enabled(ids::kLogBlockedMotorField, offered);
    form.set_checked(ids::kBlockedMotorCheck, options.blocked_motor);
}

// The governor word goes into GovernorSetting as read; the frequency is shown only when the
// controller marks it as shown.
void show_governor(ProgramState& state, DialogWindow& form) {
    form.set_enabled(ids::kRpmControlCheck, has_type_bit(state.identity.type_bits, kTypeGovernor));
    state.governor.high_byte = read_param_byte(state, addr::kGovernorWordHigh);
    state.governor.low_byte = read_param_byte(state, addr::kGovernorWordLow);
    const uint16_t word = word_of(state.governor.high_byte, state.governor.low_byte);
    state.governor.check_value = word;
    if (governor_is_off(word)) {
        form.set_checked(ids::kRpmControlCheck, false);
        form.set_item_text(ids::kMaxFrequencyField, kMaxFrequencyOff);
        form.set_enabled(ids::kMaxFrequencyField, false);
        return;
    }
    form.set_checked(ids::kRpmControlCheck, true);
    const int frequency = governor_frequency_hz(word, state.identity.clock_mhz);
    if (read_param_byte(state, addr::kGovernorMarker) == kGovernorMarkerShown) {
        form.set_item_text(ids::kMaxFrequencyField, format_padded_int(frequency, 4));
    }
    form.repaint();
}

void show_counters(ProgramState& state, DialogWindow& form) {
    for (std::size_t i = 0; i < kCounterCells.size(); ++i) {
        if (counter_offered(i, state.identity.type_bits)) {
            form.set_item_text(
                kCounterCells[i].field,
                format_padded_int(read_param_byte(state, kCounterCells[i].address), 2));
        }
    }
}

void apply_reduced_family(DialogWindow& form) {
    for (int id : kReducedFamilyDisabled) {
        form.set_enabled(id, false);
    }
    for (int id : kReducedFamilyBlanked) {
        form.set_item_text(id, kBlank);
    }
    for (int command : kReducedFamilyGreyed) {
        form.set_menu_greyed(command, true);
    }
}

// The form as it fills: the option flags are read once and shown by two later steps.
struct FormFill {
    ProgramState& state;
    DialogWindow& form;
    OptionChoices options;
};

void read_clock(FormFill& f) {
    f.state.identity.clock_mhz = read_param_byte(f.state, addr::kClockByte);
}
void read_option_flags(FormFill& f) {
    f.options = option_choices(read_param_byte(f.state, addr::kOptionFlags));
}
void show_timing(FormFill& f) {
    f.form.set_list_selection(kTimingField.list,
                              timing_entry(read_param_byte(f.state, kTimingField.address)));
}
void show_brake(FormFill& f) {
    f.form.set_list_selection(kBrakeField.list,
                              brake_entry(read_param_byte(f.state, kBrakeField.address)));
}
void show_radio_field(FormFill& f, const RadioField& field) {
    check_radio_of(f.form, field.radios, read_param_byte(f.state, field.address));
}
void show_overtemp(FormFill& f) {
    f.form.set_checked(ids::kOvertempCheck,
                       read_param_byte(f.state, addr::kOvertempProtection) == kOvertempOn);
}
void show_number(FormFill& f, const NumberField& number) {
    f.form.set_item_text(number.field,
                         format_padded_int(read_param_byte(f.state, number.address), 3));
}

// One step of the fill, with the cells it reads at most (the governor's marker and the
// blocked-motor counter are read only where they apply): the progress of the Read counts them.
struct FormStep {
    void (*run)(FormFill& f);
    int cells;
};

// Every cell after the identity, in the order the controller has always been read.
constexpr FormStep kFormSteps[] = {
    {read_clock, 1},
    {[](FormFill& f) { show_pulses(f.state, f.form); }, 6},
    {read_option_flags, 1},
    {show_timing, 1},
    {[](FormFill& f) { show_switching(f.state, f.form); }, 1},
    {[](FormFill& f) { show_options(f.state, f.form, f.options); }, 0},
    {show_brake, 1},
    {[](FormFill& f) { show_blocked_motor(f.state, f.form, f.options); }, 0},
    {[](FormFill& f) { show_governor(f.state, f.form); }, 3},
    {[](FormFill& f) { show_radio_field(f, kUndervoltageField); }, 1},
    {[](FormFill& f) {
         show_cell_setting(f.form, read_param_byte(f.state, kCellSettingField.address));
     },
     1},
    {show_overtemp, 1},
    {[](FormFill& f) { show_number(f, kControlSpeedNumber); }, 1},
    {[](FormFill& f) { show_number(f, kStartupPowerNumber); }, 1},
    {[](FormFill& f) { show_radio_field(f, kToleranceField); }, 1},
    {[](FormFill& f) { show_counters(f.state, f.form); }, static_cast<int>(kCounterCells.size())},
};

constexpr int form_cells() {
    int cells = 0;
    for (const FormStep& step : kFormSteps) {
        cells += step.cells;
    }
    return cells;
}

void tell_cells_done(ProgramState& state, int done) {
    if (state.observers.cells != nullptr) {
        state.observers.cells->cells_done(done, form_cells());
    }
}

// Fills the form step by step; stops after the step in which the controller stopped answering
// and returns false, so that nothing more of the form is overwritten with blanks.
bool fill_form(ProgramState& state, DialogWindow& form) {
    FormFill fill{state, form, {}};
    int cells_done = 0;
    for (const FormStep& step : kFormSteps) {
        step.run(fill);
        if (state.reply_missing) {
            return false;
        }
        if (step.cells > 0) {
            cells_done += step.cells;
            tell_cells_done(state, cells_done);
        }
    }
    if (is_reduced_family(state.identity.version_word)) {
        apply_reduced_family(form);
    }
    return true;
}

}  // namespace

bool read_parameter_values(ProgramState& state, DialogWindow& main_window) {
    // Told first: a controller whose firmware is incomplete may not answer at all.
    if (state.port.serial_chosen) {
        tell_unfinished_update(state);
    }
    if (!begin_controller_command(state, main_window,
                                  {.port_chosen = true, .adapter_checked = true})) {
        return false;
    }
    set_status_enabled(state, true);
    set_status_text(state, kStatusReading);
    enable_common_controls(main_window);
    repaint_current_window(state);
    if (!controller_accepted(state, main_window)) {
        return false;
    }
    set_status_text(state, kBlank);
    if (!fill_form(state, main_window)) {
        static_cast<void>(replies_arrived(state));  // tells the user and ends the command
        return false;
    }
    set_status_text(state, kStatusDone);
    repaint_current_window(state);
    main_window.set_enabled(ids::kWriteButton, true);
    state.loaded_set_name.clear();  // the form shows the controller's values now
    state.desktop.beep();
    set_status_enabled(state, false);
    return true;
}

void read_parameters(ProgramState& state, DialogWindow& main_window) {
    // The window learns the outcome from the form; only a front end that keeps the set asks.
    static_cast<void>(read_parameter_values(state, main_window));
}

}  // namespace vl
