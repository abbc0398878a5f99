#include "params/write_parameters.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "controller/command_frame.h"
#include "controller/controller_identity.h"
#include "line/status_field.h"
#include "link/link_commands.h"
#include "params/cell_encodings.h"
#include "params/form_controls.h"
#include "params/form_entries.h"
#include "params/param_set_form.h"
#include "params/read_parameters.h"
#include "resources/ids.h"

namespace vl {
namespace {

// Limits of the checks, compared in double precision with the float entries.
constexpr double kFullSpeedMinMs = 1.79;
constexpr double kFullSpeedMaxMs = 2.3;
constexpr double kStopMinMs = 0.79;
constexpr double kStopMaxMs = 1.7;
constexpr double kFullOverNeutralMinMs = 0.25;
constexpr double kNeutralOverStopMinMs = 0.069;
constexpr int kPercentMin = 1;
constexpr int kPercentMax = 50;
constexpr int kCounterMin = 0;
constexpr int kCounterMax = 255;
constexpr int kGovernorValuesMax = 65000;

// One cell to write; a missing value (a choice the form does not show) is left as it is.
struct PlannedWrite {
    uint8_t address;
    std::optional<int> value;
};

// The form as Write reads it. A check box or radio button counts as it shows, enabled or not.
struct FormValues {
    float full_speed_ms = 0;
    float stop_ms = 0;
    float neutral_ms = 0;
    bool rpm_control = false;
    bool overtemp = false;
    bool undervoltage_switch_off = false;
    bool switching_15_6 = false;
    int brake_entry = -1;
    int timing_entry = -1;
    std::optional<int> control_speed;
    std::optional<int> startup_power;
    std::array<std::optional<int>, kCounterCells.size()> counters;
};

// The number of a field as the checks look at it: only its first characters count.
std::optional<int> number_entry(const DialogWindow& form, const NumberField& number) {
    return parse_number_entry(form.item_text(number.field), number.write_chars);
}

FormValues read_form(const DialogWindow& form) {
    FormValues values;
    values.full_speed_ms = parse_pulse_entry(form.item_text(kFullSpeedPulse.field));
    values.stop_ms = parse_pulse_entry(form.item_text(kStopPulse.field));
    values.neutral_ms = parse_pulse_entry(form.item_text(kNeutralPulse.field));
    values.rpm_control = form.is_checked(ids::kRpmControlCheck);
    values.overtemp = form.is_checked(ids::kOvertempCheck);
    values.undervoltage_switch_off = form.is_checked(ids::kUndervoltageSwitchOff);
    values.switching_15_6 = form.is_checked(ids::kSwitching156Radio);
    values.brake_entry = form.list_selection(kBrakeField.list);
    values.timing_entry = form.list_selection(kTimingField.list);
    values.control_speed = number_entry(form, kControlSpeedNumber);
    values.startup_power = number_entry(form, kStartupPowerNumber);
    for (std::size_t i = 0; i < kCounterCells.size(); ++i) {
        values.counters[i] = parse_counter_entry(form.item_text(kCounterCells[i].field));
    }
    return values;
}

// Written so that NaN and infinite entries fail: only values inside the range pass.
bool within(double value, double low, double high) {
    return value >= low && value <= high;
}

bool within(const std::optional<int>& value, int low, int high) {
    return value.has_value() && *value >= low && *value <= high;
}

// A refused check: its message, and the control that holds the value to correct, where the
// focus goes once the box is closed. An empty message means every check passed.
struct CheckRefusal {
    std::string_view message;
    int field = 0;
};

// The field of the first counter outside its range; 0 when every counter passes.
int invalid_counter_field(const ProgramState& state, const FormValues& values) {
    for (std::size_t i = 0; i < kCounterCells.size(); ++i) {
        if (!counter_offered(i, state.identity.type_bits)) {
            continue;
        }
        // A blank counter (as family 0x3000 controllers show some) is simply not written.
        if (values.counters[i].has_value() &&
            !within(values.counters[i], kCounterMin, kCounterMax)) {
            return kCounterCells[i].field;
        }
    }
    return 0;
}

// The first pulse check (a to d) that fails.
CheckRefusal pulse_refusal(const FormValues& v) {
    const double full = v.full_speed_ms;
    const double stop = v.stop_ms;
    const double neutral = v.neutral_ms;
    if (!within(full, kFullSpeedMinMs, kFullSpeedMaxMs)) {
        return {kFullSpeedRange, ids::kFullSpeedField};
    }
    if (!within(stop, kStopMinMs, kStopMaxMs)) {
        return {kStopRange, ids::kStopField};
    }
    if (!(full - neutral >= kFullOverNeutralMinMs)) {
        return {kFullSpeedAboveNeutral, ids::kNeutralField};
    }
    if (!(neutral - stop >= kNeutralOverStopMinMs)) {
        return {kNeutralAboveStop, ids::kNeutralField};
    }
    return {};
}

// The kept governor word runs the governor: 0 means no values were read and above 65000 the
// cells are blank; a word from 0xF000 on switches the governor off, so writing it with RPM
// control checked would report success while the governor stays off.
bool governor_values_present(int check_value) {
    return check_value != 0 && check_value <= kGovernorValuesMax &&
           check_value < kGovernorOffThreshold;
}

// The first check e to l, or the counter check, that fails. A conflict with RPM control leads
// to the other control of the pair, missing governor values to the governor's settings.
CheckRefusal setting_refusal(const ProgramState& state, const FormValues& v) {
    const int check_value = state.governor.check_value;
    if (v.rpm_control && v.brake_entry != kBrakeEntryOff) {
        return {kBrakeWithGovernor, ids::kBrakeList};
    }
    if (v.rpm_control && v.overtemp) {
        return {kOvertempWithGovernor, ids::kOvertempCheck};
    }
    if (v.rpm_control && !governor_values_present(check_value)) {
        return {kGovernorValuesMissing, ids::kGovernorSettingsButton};
    }
    if (v.rpm_control && v.undervoltage_switch_off) {
        return {kUndervoltageWithGovernor, ids::kUndervoltageSwitchOff};
    }
    if (v.switching_15_6 && state.identity.clock_mhz == kClock8Mhz) {
        return {kSwitchingAt8Mhz, ids::kSwitching156Radio};
    }
    if (!within(v.control_speed, kPercentMin, kPercentMax)) {
        return {kControlSpeedRange, ids::kControlSpeedField};
    }
    if (!timing_code(v.timing_entry).has_value()) {
        return {kTimingMissing, ids::kTimingList};
    }
    if (!within(v.startup_power, kPercentMin, kPercentMax)) {
        return {kStartupPowerRange, ids::kStartupPowerField};
    }
    if (const int counter = invalid_counter_field(state, v); counter != 0) {
        return {kCounterRange, counter};
    }
    return {};
}

// True when every check passes; otherwise the refusal has been shown and the focus stands in
// the field to correct, its text selected.
bool values_accepted(ProgramState& state, DialogWindow& form, const FormValues& values) {
    if (const CheckRefusal refusal = pulse_refusal(values); !refusal.message.empty()) {
        refuse_in(state, form, Failure::ValueRefused, refusal.message, kCaptionCheck);
        form.focus_item(refusal.field);
        return false;
    }
    if (const CheckRefusal refusal = setting_refusal(state, values); !refusal.message.empty()) {
        refuse_in(state, form, Failure::ValueRefused, refusal.message, kCaptionCheck);
        finish_status(state, kBlank);
        form.focus_item(refusal.field);
        return false;
    }
    return true;
}

// The group's cell with the value of its checked button; none checked leaves the cell as it is.
PlannedWrite radio_write(const DialogWindow& form, const RadioField& field) {
    for (const RadioCell& choice : field.radios) {
        if (form.is_checked(choice.radio)) {
            return {field.address, choice.value};
        }
    }
    return {field.address, std::nullopt};
}

std::optional<int> switching_value(const ProgramState& state, const DialogWindow& form) {
    SwitchingFrequency frequency = SwitchingFrequency::None;
    if (form.is_checked(ids::kSwitching78Radio)) {
        frequency = SwitchingFrequency::Khz7_8;
    } else if (form.is_checked(ids::kSwitching156Radio)) {
        frequency = SwitchingFrequency::Khz15_6;
    }
    return switching_code(frequency, state.identity.clock_mhz);
}

OptionChoices option_choices_of(const DialogWindow& form) {
    return OptionChoices{
        form.is_checked(ids::kForwardReverseCheck), form.is_checked(ids::kRpmLimitCheck),
        form.is_checked(ids::kFreewheelCheck), form.is_checked(ids::kBlockedMotorCheck)};
}

// Writes 1 to 7: the three pulse words and the timing. A pulse field that still shows a loaded
// set as it was loaded stores the set's exact word.
std::vector<PlannedWrite> pulse_writes(const ProgramState& state, const DialogWindow& form,
                                       const FormValues& v) {
    const uint16_t full = pulse_word_to_store(state, form, 0, pulse_count_from_ms(v.full_speed_ms));
    const uint16_t neutral =
        pulse_word_to_store(state, form, 1, pulse_count_from_ms(neutral_stored_ms(v.neutral_ms)));
    const uint16_t stop = pulse_word_to_store(state, form, 2, pulse_count_from_ms(v.stop_ms));
    std::optional<int> timing;
    if (auto code = timing_code(v.timing_entry)) {
        timing = *code;
    }
    return {{kFullSpeedPulse.high_address, high_byte(full)},
            {kFullSpeedPulse.low_address, low_byte(full)},
            {kStopPulse.high_address, high_byte(stop)},
            {kStopPulse.low_address, low_byte(stop)},
            {kNeutralPulse.high_address, high_byte(neutral)},
            {kNeutralPulse.low_address, low_byte(neutral)},
            {kTimingField.address, timing}};
}

// The governor as Write leaves it: as it stands with RPM control; without, switched off, its
// values counting as missing, so that a later Write with RPM control asks for new ones instead
// of writing the governor off again.
GovernorSetting settled_governor(const GovernorSetting& governor, bool rpm_control) {
    if (rpm_control) {
        return governor;
    }
    return GovernorSetting{kGovernorOffByte, kGovernorOffByte, 0};
}

// Writes 8 to 22, from the governor bytes (as they stand once settled) to the counters.
std::vector<PlannedWrite> setting_writes(const ProgramState& state, const DialogWindow& form,
                                         const FormValues& v) {
    std::optional<int> brake;
    if (auto code = brake_code(v.brake_entry)) {
        brake = *code;
    }
    const GovernorSetting governor = settled_governor(state.governor, v.rpm_control);
    std::vector<PlannedWrite> writes{
        {addr::kGovernorWordHigh, governor.high_byte},
        {addr::kGovernorWordLow, governor.low_byte},
        {addr::kOptionFlags, option_flags(option_choices_of(form))},
        {kBrakeField.address, brake},
        {kControlSpeedNumber.address, v.control_speed},
        {addr::kSwitchingCode, switching_value(state, form)},
        radio_write(form, kUndervoltageField),
        radio_write(form, kCellSettingField),
        {addr::kOvertempProtection, v.overtemp ? kOvertempOn : kOvertempOff},
        {kStartupPowerNumber.address, v.startup_power},
        radio_write(form, kToleranceField),
    };
    for (std::size_t i = 0; i < kCounterCells.size(); ++i) {
        if (counter_offered(i, state.identity.type_bits)) {
            writes.push_back({kCounterCells[i].address, v.counters[i]});
        }
    }
    return writes;
}

// The writes that have a value: a choice the form does not show leaves its cell as it is.
std::vector<CellWrite> with_values(const std::vector<PlannedWrite>& planned) {
    std::vector<CellWrite> writes;
    for (const PlannedWrite& write : planned) {
        if (write.value.has_value()) {
            writes.push_back({write.address, *write.value});
        }
    }
    return writes;
}

// The cells Write stores and how many of them are done, for the progress observer.
struct WriteProgress {
    int done = 0;
    int total = 0;
};

// False at the first mismatch (already shown by the checked write).
bool write_cells(ProgramState& state, const std::vector<CellWrite>& writes,
                 WriteProgress& progress) {
    for (const CellWrite& write : writes) {
        if (write_param_byte_checked(state, write.address, write.value) != 0) {
            return false;
        }
        ++progress.done;
        if (state.observers.cells != nullptr) {
            state.observers.cells->cells_done(progress.done, progress.total);
        }
    }
    return true;
}

}  // namespace

std::optional<WritePlan> plan_parameter_writes(ProgramState& state, DialogWindow& main_window) {
    const FormValues values = read_form(main_window);
    if (!values_accepted(state, main_window, values)) {
        return std::nullopt;
    }
    return WritePlan{with_values(pulse_writes(state, main_window, values)),
                     with_values(setting_writes(state, main_window, values)), values.rpm_control};
}

std::vector<CellWrite> cells_of(const WritePlan& plan) {
    std::vector<CellWrite> cells = plan.pulses;
    cells.insert(cells.end(), plan.settings.begin(), plan.settings.end());
    return cells;
}

void write_parameters(ProgramState& state, DialogWindow& main_window) {
    if (!begin_controller_command(state, main_window,
                                  {.values_read = true, .adapter_checked = true})) {
        return;
    }
    const std::optional<WritePlan> plan = plan_parameter_writes(state, main_window);
    if (!plan) {
        return;
    }
    repaint_current_window(state);
    set_status_text(state, kStatusWriting);
    set_status_enabled(state, true);
    repaint_current_window(state);
    WriteProgress progress{0, static_cast<int>(plan->pulses.size() + plan->settings.size())};
    if (!write_cells(state, plan->pulses, progress)) {
        finish_status(state, kBlank);
        return;
    }
    state.governor = settled_governor(state.governor, plan->rpm_control);
    if (!write_cells(state, plan->settings, progress)) {
        finish_status(state, kBlank);
        return;
    }
    finish_status(state, kStatusDone);
    state.loaded_set_name.clear();  // the controller holds what the form shows
    state.desktop.beep();
}

}  // namespace vl
