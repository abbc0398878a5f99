#include "params/main_form.h"

#include <array>
#include <string_view>

#include "params/controller_identity.h"
#include "params/param_boxes.h"
#include "params/param_map.h"
#include "resources/ids.h"
#include "resources/templates.h"

namespace vl {
namespace {

constexpr std::string_view kMaxFrequencyCleared = "         ";  // nine blanks
constexpr std::string_view kCounterBlank = " ";
constexpr std::string_view kCounterZero = " 0";

constexpr std::array kUndervoltageRadios{ids::kUndervoltageIgnore, ids::kUndervoltageReduce,
                                         ids::kUndervoltageSwitchOff};
constexpr std::array kCounterFields{ids::kLogTransmitterField, ids::kLogOvertempField,
                                    ids::kLogUndervoltageField};

void fill_list(DialogWindow& window, int id, std::span<const std::string_view> entries) {
    for (std::string_view entry : entries) {
        window.add_list_entry(id, entry);
    }
}

// The two switching-frequency buttons check only themselves, and only once values are read:
// which frequency is possible depends on the controller's clock.
void choose_switching(ProgramState& state, DialogWindow& window, int chosen, int other) {
    window.set_checked(chosen, true);
    window.set_checked(other, false);
    if (!require_values_read(state)) {
        window.set_checked(chosen, false);
    }
}

void choose_undervoltage(DialogWindow& window, int chosen) {
    for (int id : kUndervoltageRadios) {
        window.set_checked(id, id == chosen);
    }
}

void rpm_control_clicked(DialogWindow& window) {
    if (!window.is_checked(ids::kRpmControlCheck)) {
        window.set_item_text(ids::kMaxFrequencyField, kMaxFrequencyCleared);
        window.set_enabled(ids::kMaxFrequencyField, false);
    }
}

// Zeros the counters in the form only; the next Write stores them.
void reset_counters(ProgramState& state, DialogWindow& window) {
    if (!require_values_read(state)) {
        for (int id : kCounterFields) {
            window.set_item_text(id, kCounterBlank);
        }
        window.set_item_text(ids::kLogBlockedMotorField, kCounterBlank);
        return;
    }
    for (int id : kCounterFields) {
        window.set_item_text(id, kCounterZero);
    }
    if (has_type_bit(state.identity.type_bits, kTypeBlockedMotor)) {
        window.set_item_text(ids::kLogBlockedMotorField, kCounterZero);
    }
}

}  // namespace

void fill_main_form_lists(DialogWindow& window) {
    fill_list(window, ids::kTimingList, timing_list_entries());
    fill_list(window, ids::kBrakeList, brake_list_entries());
}

bool handle_main_form_command(ProgramState& state, DialogWindow& window, int command) {
    switch (command) {
        case ids::kSwitching78Radio:
            choose_switching(state, window, ids::kSwitching78Radio, ids::kSwitching156Radio);
            return true;
        case ids::kSwitching156Radio:
            choose_switching(state, window, ids::kSwitching156Radio, ids::kSwitching78Radio);
            return true;
        case ids::kUndervoltageIgnore:
        case ids::kUndervoltageReduce:
        case ids::kUndervoltageSwitchOff:
            choose_undervoltage(window, command);
            return true;
        case ids::kRpmControlCheck:
            rpm_control_clicked(window);
            return true;
        case ids::kLogResetButton:
            reset_counters(state, window);
            return true;
        default:
            return false;
    }
}

}  // namespace vl
